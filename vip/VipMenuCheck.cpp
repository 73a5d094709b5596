// SPDX-License-Identifier: GPL-3.0-or-later
#include "vip/VipMenuPlugin.h"

namespace brastel {

namespace {

FieldDescription DescribeVipMenuField(const FieldName& name)
{
    if (name.group == "rows") {
        const std::string n = std::to_string(name.row + 1);
        if (name.key == "itemText")
            return {"«Пункты», строка " + n};
        return {"«Оружие», строка " + n};  // weaponText
    }
    return QuotedLabel(VipMenuPluginKind::Look(name));  // command, accessFlag, menuTitle, deniedMessage
}

} // namespace

std::vector<Finding> VipMenuPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding)
{
    return CheckGeneratedPlugin(settings, GenerateVipMenuPlugin, DescribeVipMenuField, encoding);
}

} // namespace brastel
