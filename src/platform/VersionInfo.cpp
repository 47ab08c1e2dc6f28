#include "platform/VersionInfo.h"

namespace VersionInfo {

QString ProductName() { return QStringLiteral("Orlenta"); }
QString ProductVersion() { return QStringLiteral(ORLENTA_VERSION); }
QString LegalCopyright() { return QStringLiteral("Copyright (C) 2026 The Orlenta developers"); }
QString HomePage() { return QStringLiteral("https://orlenta.example.org/"); }
QString SecondHomePage() { return QStringLiteral("https://orlenta.example.org/scripts/"); }
QString MailAddress() { return QStringLiteral("orlenta@example.org"); }
QString Comments() { return QStringLiteral("Zelmoで作曲するためのテキストエディタ"); }

}  // namespace VersionInfo
