#pragma once

#include <QString>

namespace dravenholt::Tags {

// Each trapping procedure's name as its error report shows it, trailing blank included. The
// texts are what reports and their readers know; the functions are named by the command.
inline QString FormLoad()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.Form_Load ");
}
inline QString AddFilesClick()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton1_Click ");
}
inline QString StartPrintingClick()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton2_Click ");
}
inline QString MoveUpClick()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton3_Click ");
}
inline QString AddFolderClick()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton4_Click ");
}
inline QString MoveDownClick()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton5_Click ");
}
inline QString ClearListClick()
{
    return QStringLiteral("in Morvath2021/08/31.Form1.PushButton6_Click ");
}
inline QString LoadSamplesClick()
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
