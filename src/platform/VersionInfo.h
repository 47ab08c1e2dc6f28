#pragma once
// The program's version information, kept in one place.

#include <QString>

namespace VersionInfo {
QString ProductName();
QString ProductVersion();
QString LegalCopyright();
QString HomePage();       // "ホームページ"
QString SecondHomePage(); // the second web page of the about box
QString MailAddress();    // "メールアドレス"
QString Comments();
}  // namespace VersionInfo
