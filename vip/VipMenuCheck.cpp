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
    if (name.key == "command")
        return {"«Команда вызова меню»", FieldRole::ChatCommand};
    if (name.key == "accessFlag")
        return {"«Флаг доступа»", FieldRole::AccessFlag};
    if (name.key == "menuTitle")
        return {"«Название меню»"};
    return {"«Если нет прав, вывести сообщение»"};  // deniedMessage
}

} // namespace

std::vector<Finding> VipMenuPluginKind::Check(const Settings& settings, const CharacterEncoding& encoding)
{
    return CheckGeneratedPlugin(settings, GenerateVipMenuPlugin, DescribeVipMenuField, encoding);
}

} // namespace brastel
