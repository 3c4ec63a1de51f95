#pragma once

#include <QString>

namespace dravenholt::Tags {

// Each trapping procedure's name as its error report shows it, trailing blank included.
inline QString FormLoad()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.Form_Load ");
}
inline QString PushButton1Click()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton1_Click ");
}
inline QString PushButton2Click()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton2_Click ");
}
inline QString PushButton3Click()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton3_Click ");
}
inline QString PushButton4Click()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton4_Click ");
}
inline QString PushButton5Click()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton5_Click ");
}
inline QString PushButton6Click()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton6_Click ");
}
inline QString PushButton7Click()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton7_Click ");
}
// A window handler without numbered statements of its own.
inline QString Handler(const QString& name)
{
    return QStringLiteral("in Morvath2021/08/31.Form1.%1 ").arg(name);
}
inline QString AddSubfolders()
{
    return QStringLiteral("in BrennickTitle2021/08/31.AddFolder.GetSubDirectories2016 ");
}
inline QString MakePropertyValue()
{
    return QStringLiteral("in Morvath2021/08/31.Writer1.MakePropertyValue ");
}

} // namespace dravenholt::Tags
