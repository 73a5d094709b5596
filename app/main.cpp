#include "app/Startup.h"
#include "app/Unit2.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would abort with a long message; say plainly what to use instead.
bool HasDisplay()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
           || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
    if (!HasDisplay()) {
        std::fputs("brastel: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                   "without one, use the headless generator brastel-gen.\n",
                   stderr);
        return EXIT_FAILURE;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brastel"));
    // The program ends with the main window, whatever generator windows are open.
    QApplication::setQuitOnLastWindowClosed(false);

    brastel::ProgramWindows windows = brastel::CreateProgramWindows();
    QObject::connect(windows.form2.get(), &brastel::TForm2::Closed, &application, &QCoreApplication::quit);
    return application.exec();
}
