#include "app/UpdateCheck.h"

namespace brastel {

UpdateCheck::UpdateCheck(UpdatePanelWidgets widgets, FailureReporter reportFailure, QObject* parent)
    : QObject(parent), widgets_(widgets), reportFailure_(std::move(reportFailure))
{
}

void UpdateCheck::FormShow()
{
}

void UpdateCheck::Button3Click()
{
}

} // namespace brastel
