#pragma once
// Expected texts are written readably in UTF-8 and turned into code page 932
// here, through Qt's Windows-31J encoder (the mapping the program uses at
// its edges), so a wrong byte in one of the library's escaped tables shows up
// as a mismatch against the text a user would read.

#include <QString>
#include <QStringEncoder>

#include <stdexcept>
#include <string>

inline std::string Sjis(const char* utf8) {
  QStringEncoder encoder("windows-31j");
  if (!encoder.isValid()) throw std::runtime_error("no Windows-31J encoder");
  const QByteArray bytes = encoder.encode(QString::fromUtf8(utf8));
  if (encoder.hasError()) throw std::runtime_error(std::string("cannot encode ") + utf8);
  return bytes.toStdString();
}
