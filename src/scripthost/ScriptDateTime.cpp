#include "scripthost/ScriptDateTime.h"

#include "common/Codec.h"
#include "vad/VADPollCounter.h"

#include <array>
#include <limits>

namespace ScriptDateTime {
namespace {

struct EraStart {
  int Year, Month, Day;
  const char16_t* Name;
};

// The eras of the Japanese calendar, as the Japanese locale dates them.
constexpr std::array<EraStart, 5> kEras{{
    {1868, 1, 1, u"明治"},
    {1912, 7, 30, u"大正"},
    {1926, 12, 25, u"昭和"},
    {1989, 1, 8, u"平成"},
    {2019, 5, 1, u"令和"},
}};

constexpr std::array<const char16_t*, 7> kShortDayNames{u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
constexpr std::array<const char16_t*, 7> kLongDayNames{u"日曜日", u"月曜日", u"火曜日", u"水曜日",
                                                       u"木曜日", u"金曜日", u"土曜日"};

// The Japanese locale's formats, in this formatter's own specifiers.
const QString kShortDateFormat = QStringLiteral("yyyy/mm/dd");
const QString kLongDateFormat = QStringLiteral("yyyy'年'm'月'd'日'");
const QString kShortTimeFormat = QStringLiteral("h:mm");
const QString kLongTimeFormat = QStringLiteral("h:mm:ss");
constexpr char16_t kDateSeparator = u'/';
constexpr char16_t kTimeSeparator = u':';
const QString kAmName = QStringLiteral("午前");
const QString kPmName = QStringLiteral("午後");

QString Num(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// Format characters read, or output characters written, between two polls:
// a millisecond or so of formatting.
constexpr uint32_t kPollSteps = uint32_t(1) << 16;

class TFormatter {
 public:
  TFormatter(const QDateTime& when, qsizetype maxBytes, const TVADPoll& poll)
      : date_(when.date()), time_(when.time()), maxBytes_(maxBytes), tick_(poll, kPollSteps) {}

  // The text, or nothing when it would take more than maxBytes code page
  // 932 bytes.  Formatting stops as soon as that is certain.
  std::optional<QString> Run(const QString& format) {
    Append(format);
    if (tooLong_) return std::nullopt;
    return out_;
  }

 private:
  // Every piece of output goes through here, counted in the bytes it will
  // take once written in code page 932.  A long piece (quoted text) goes in
  // parts, never cutting a surrogate pair, with a poll between them.
  void Put(QStringView piece) {
    while (piece.size() > qsizetype(kPollSteps) && !tooLong_) {
      qsizetype part = kPollSteps;
      if (piece[part - 1].isHighSurrogate() && piece[part].isLowSurrogate()) ++part;
      PutPart(piece.first(part));
      piece = piece.sliced(part);
    }
    PutPart(piece);
  }
  void PutPart(QStringView piece) {
    if (tooLong_) return;
    tick_.Add(size_t(piece.size()));
    const qsizetype bytes = Cp932::EncodedSize(piece);
    if (bytes > maxBytes_ - bytes_) {
      tooLong_ = true;
      return;
    }
    bytes_ += bytes;
    out_ += piece;
  }
  void Put(QChar c) { Put(QStringView(&c, 1)); }

  // Does one of the three 12-hour markers start at |i|?  Gives its length.
  static int MarkerAt(const QString& f, qsizetype i) {
    for (const QLatin1String marker : {QLatin1String("am/pm"), QLatin1String("a/p"), QLatin1String("ampm")})
      if (QStringView(f).mid(i, marker.size()).compare(marker, Qt::CaseInsensitive) == 0) return int(marker.size());
    return 0;
  }

  // An hour is written on the 12-hour clock when a marker follows it before
  // the next hour specifier.
  bool TwelveHourFrom(const QString& f, qsizetype i) {
    for (; i < f.size(); ++i, tick_.Step()) {
      const char16_t c = f[i].toLower().unicode();
      if (c == u'h') return false;
      if (c == u'"' || c == u'\'') {
        const qsizetype close = f.indexOf(f[i], i + 1);
        if (close < 0) return false;
        i = close;
        continue;
      }
      if (MarkerAt(f, i)) return true;
    }
    return false;
  }

  // The number of letters of the specifier starting at |i|.  Only a
  // specifier that consumes them all asks, so each letter is counted once.
  qsizetype RunLength(const QString& f, qsizetype i) {
    const QChar c = f[i].toLower();
    qsizetype n = 1;
    while (i + n < f.size() && f[i + n].toLower() == c) ++n, tick_.Step();
    return n;
  }

  void Append(const QString& f) {
    for (qsizetype i = 0; i < f.size() && !tooLong_; tick_.Step()) {
      const QChar ch = f[i];
      const char16_t c = ch.toLower().unicode();
      if (c == u'"' || c == u'\'') {
        const qsizetype close = f.indexOf(ch, i + 1);
        const qsizetype end = close < 0 ? f.size() : close;
        Put(QStringView(f).mid(i + 1, end - i - 1));
        i = close < 0 ? f.size() : close + 1;
        continue;
      }
      if (c == u'a') {
        if (const int len = MarkerAt(f, i)) {
          AppendMarker(f.mid(i, len));
          i += len;
          continue;
        }
        Put(ch);
        ++i;
        continue;
      }
      switch (c) {
        case u'c':
          Append(kShortDateFormat);
          Put(u' ');
          Append(kLongTimeFormat);
          i += 1;
          afterHour_ = false;
          continue;
        case u'd': {
          const qsizetype n = RunLength(f, i);
          const qsizetype k = std::min<qsizetype>(n, 6);
          const int weekday = date_.dayOfWeek() % 7;  // Sunday first
          if (k == 1) Put(QString::number(date_.day()));
          else if (k == 2) Put(Num(date_.day(), 2));
          else if (k == 3) Put(QString::fromUtf16(kShortDayNames[weekday]));
          else if (k == 4) Put(QString::fromUtf16(kLongDayNames[weekday]));
          else Append(k == 5 ? kShortDateFormat : kLongDateFormat);
          i += n;
          afterHour_ = false;
          continue;
        }
        case u'm': {
          const qsizetype n = RunLength(f, i);
          if (afterHour_ && n <= 2) {
            Put(n == 1 ? QString::number(time_.minute()) : Num(time_.minute(), 2));
          } else if (n == 1) {
            Put(QString::number(date_.month()));
          } else if (n == 2) {
            Put(Num(date_.month(), 2));
          } else if (n == 3) {
            Put(QString::number(date_.month()));
          } else {
            Put(QString::number(date_.month()) + QStringLiteral("月"));
          }
          i += n;
          afterHour_ = false;
          continue;
        }
        case u'y': {
          const qsizetype n = RunLength(f, i);
          Put(n <= 2 ? Num(date_.year() % 100, 2) : Num(date_.year(), 4));
          i += n;
          afterHour_ = false;
          continue;
        }
        case u'h': {
          const qsizetype n = RunLength(f, i);
          int hour = time_.hour();
          if (TwelveHourFrom(f, i + n)) {
            hour %= 12;
            if (hour == 0) hour = 12;
          }
          Put(n == 1 ? QString::number(hour) : Num(hour, 2));
          i += n;
          afterHour_ = true;
          continue;
        }
        case u'n': {
          const qsizetype n = RunLength(f, i);
          Put(n == 1 ? QString::number(time_.minute()) : Num(time_.minute(), 2));
          i += n;
          afterHour_ = false;
          continue;
        }
        case u's': {
          const qsizetype n = RunLength(f, i);
          Put(n == 1 ? QString::number(time_.second()) : Num(time_.second(), 2));
          i += n;
          afterHour_ = false;
          continue;
        }
        case u'z': {
          const qsizetype n = RunLength(f, i);
          Put(n == 1 ? QString::number(time_.msec()) : Num(time_.msec(), 3));
          i += n;
          afterHour_ = false;
          continue;
        }
        case u't': {
          const qsizetype n = RunLength(f, i);
          Append(n == 1 ? kShortTimeFormat : kLongTimeFormat);
          i += n;
          afterHour_ = false;
          continue;
        }
        case u'g': {
          const qsizetype n = RunLength(f, i);
          const TEra era = EraOf(date_);
          Put(n == 1 ? era.ShortName : era.Name);
          i += n;
          afterHour_ = false;
          continue;
        }
        case u'e': {
          const qsizetype n = RunLength(f, i);
          const int year = EraOf(date_).Year;
          Put(n == 1 ? QString::number(year) : Num(year, 2));
          i += n;
          afterHour_ = false;
          continue;
        }
        case u'/':
          Put(kDateSeparator);
          ++i;
          continue;
        case u':':
          Put(kTimeSeparator);
          ++i;
          continue;
        default:
          Put(ch);
          ++i;
          continue;
      }
    }
  }

  void AppendMarker(const QString& marker) {
    const bool pm = time_.hour() >= 12;
    if (marker.size() == 4) {  // ampm: the locale's own words
      Put(pm ? kPmName : kAmName);
    } else if (marker.size() == 3) {  // a/p, in the case it was written
      Put(pm ? marker.mid(2, 1) : marker.left(1));
    } else {  // am/pm, in the case it was written
      Put(pm ? marker.mid(3, 2) : marker.left(2));
    }
  }

  QDate date_;
  QTime time_;
  qsizetype maxBytes_;
  qsizetype bytes_ = 0;
  QString out_;
  bool afterHour_ = false;
  bool tooLong_ = false;
  TVADPollCounter tick_;
};

}  // namespace

TEra EraOf(const QDate& date) {
  TEra era;
  era.Year = date.year();
  for (auto it = kEras.rbegin(); it != kEras.rend(); ++it) {
    if (date >= QDate(it->Year, it->Month, it->Day)) {
      era.Name = QString::fromUtf16(it->Name);
      era.ShortName = era.Name.left(1);
      era.Year = date.year() - it->Year + 1;
      break;
    }
  }
  return era;
}

std::optional<QString> Format(const QString& format, const QDateTime& when, qsizetype maxBytes,
                              const TVADPoll& poll) {
  return TFormatter(when, maxBytes, poll).Run(format);
}

QString Format(const QString& format, const QDateTime& when) {
  return *Format(format, when, std::numeric_limits<qsizetype>::max());
}

}  // namespace ScriptDateTime
