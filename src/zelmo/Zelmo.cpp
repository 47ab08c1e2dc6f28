#include "zelmo/Zelmo.h"

#include "common/Codec.h"
#include "common/FileIO.h"
#include "platform/DirInfo.h"
#include "platform/Launcher.h"
#include "platform/WinePrefix.h"
#include "zelmo/PlayerTitle.h"
#include "zelmo/BusyRun.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The key the Zelmo programs share, as the Wine registry names it.
const QString kWineKey = QStringLiteral("Software\\Common\\Path");

QSettings Store() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Common"), QStringLiteral("Path")); }

}  // namespace

QString TZelmo::StoredPath(const char* name) {
  const QString key = QString::fromLatin1(name);
  const TWinePrefix prefix;
  QString value = Store().value(key).toString();
  if (value.isEmpty()) value = prefix.ReadUserValue(kWineKey, key);
  if (value.isEmpty()) return {};
  return TWinePrefix::IsWindowsPath(value) ? prefix.ToLinuxPath(value) : value;
}

QString TZelmo::GetPath(const char* name) {
  const QString path = StoredPath(name);
  return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

bool TZelmo::SetPath(const char* name, const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
  QSettings store = Store();
  store.setValue(QString::fromLatin1(name), QFileInfo(path).absoluteFilePath());
  store.sync();
  return store.status() == QSettings::NoError;
}

// ===========================================================================
// Running the programs

namespace {

// The player reads its song line by line: the last line ends too.
QByteArray ZelmoFileBytes(const QString& text) { return Cp932::FileBytes(text, Cp932::TLastLineEnd::Always); }

QString NoTempFileMessage() { return QStringLiteral("一時ファイルを作成できません。"); }

// True when |result| worked; otherwise its message goes to |error| (when
// given) for the caller to show.
bool Worked(const TResult& result, QString* error) {
  if (!result && error) *error = result.message;
  return result.ok;
}

}  // namespace

QString TZelmo::TextToTempFile(const QString& text, QString* error) const {
  const QString path = TDirInfo::MakeTempFileName(TDirInfo::TempDir(), QStringLiteral("zmo"), QStringLiteral("zmo"));
  if (path.isEmpty()) {
    if (error) *error = NoTempFileMessage();
    return {};
  }
  if (!Worked(WriteFileAtomically(path, ZelmoFileBytes(text)), error)) {
    QFile::remove(path);
    return {};
  }
  return path;
}

int TZelmo::RemoveOldPlayFiles() {
  return TDirInfo::RemoveOldTempFiles(TDirInfo::TempDir(), QStringLiteral("zmo"),
                                      {QStringLiteral("zmo"), QStringLiteral("mid")}, kPlayFileMaxAgeSeconds);
}

int TZelmo::PlayFile(const QString& path, const QString& options) const {
  return Launcher::StartDetached(GetZelmoPath(), {path}, Launcher::SplitOptions(options));
}

int TZelmo::PlayText(const QString& text, const QString& options) const {
  const QString path = TextToTempFile(text);
  if (path.isEmpty()) return Launcher::kCouldNotStart;
  return PlayFile(path, options);
}

TZelmo::TConversion TZelmo::FileToMidi(const QString& source, const QString& target, QString* error,
                                       QWidget* owner) const {
  const QString zelmo = GetZelmoPath();
  if (zelmo.isEmpty()) return TConversion::NotStarted;
  // A folder of our own: nobody else can put a file where the player's
  // output is expected.
  QTemporaryDir work(QDir(TDirInfo::TempDir()).filePath(QStringLiteral("zmoXXXXXX")));
  const QString copy = work.isValid() ? TDirInfo::MakeTempFileName(work.path(), QStringLiteral("zmo"), QStringLiteral("zmo")) : QString();
  if (copy.isEmpty()) {
    if (error) *error = NoTempFileMessage();
    return TConversion::NoOutput;
  }
  const TFileBytes song = ReadFileBytes(source);
  if (!Worked(song, error) || !Worked(WriteFileAtomically(copy, song.value), error)) {
    if (error && error->isEmpty()) *error = NoTempFileMessage();
    return TConversion::NoOutput;
  }
  const Launcher::TCommand command = Launcher::Build(zelmo, {copy}, {QStringLiteral("*o")});
  const TBusyRun::TResult run = TBusyRun::Run(command.program, command.arguments, work.path(),
                                              QStringLiteral("MIDIファイルに変換しています…"), owner);
  if (run == TBusyRun::TResult::NotStarted) return TConversion::NotStarted;
  if (run == TBusyRun::TResult::Aborted) return TConversion::Aborted;
  const QString midi = QFileInfo(copy).path() + u'/' + QFileInfo(copy).completeBaseName() + QStringLiteral(".mid");
  if (!QFileInfo(midi).isFile()) return TConversion::NoOutput;
  const TFileBytes output = ReadFileBytes(midi);
  if (!Worked(output, error) || !Worked(WriteFileAtomically(target, output.value), error)) return TConversion::NoOutput;
  return TConversion::Done;
}

TZelmo::TConversion TZelmo::TextToMidi(const QString& text, const QString& target, QString* error,
                                       QWidget* owner) const {
  if (GetZelmoPath().isEmpty()) return TConversion::NotStarted;
  const QString source = TextToTempFile(text, error);
  if (source.isEmpty()) return TConversion::NoOutput;
  const TConversion result = FileToMidi(source, target, error, owner);
  QFile::remove(source);
  return result;
}

TZelmo::TConversion TZelmo::MidiToText(const QString& midiPath, QString* text, QString* error, QWidget* owner) const {
  const QString transko = GetTranskoPath();
  if (transko.isEmpty()) return TConversion::NotStarted;
  QTemporaryDir work(QDir(TDirInfo::TempDir()).filePath(QStringLiteral("zmoXXXXXX")));
  if (!work.isValid()) {
    if (error) *error = NoTempFileMessage();
    return TConversion::NoOutput;
  }
  const Launcher::TCommand command = Launcher::Build(transko, {QFileInfo(midiPath).absoluteFilePath()});
  const TBusyRun::TResult run = TBusyRun::Run(command.program, command.arguments, work.path(),
                                              QStringLiteral("MIDIファイルを変換しています…"), owner);
  if (run == TBusyRun::TResult::NotStarted) return TConversion::NotStarted;
  if (run == TBusyRun::TResult::Aborted) return TConversion::Aborted;
  // Transko writes the MIDI file's name with the extension "zmo" into its
  // current folder.
  const QString output = QDir(work.path()).filePath(QFileInfo(midiPath).completeBaseName() + QStringLiteral(".zmo"));
  if (!QFileInfo(output).isFile()) return TConversion::NoOutput;
  const TFileBytes read = ReadFileBytes(output);
  if (!Worked(read, error)) return TConversion::NoOutput;
  QString lines = Cp932::DecodeLines(read.value);
  // CR LF after every line, as the text of a list of lines reads.
  if (!lines.isEmpty() && !lines.endsWith(u'\n')) lines += u'\n';
  *text = lines;
  return TConversion::Done;
}

bool TZelmo::OpenManual() const {
  const QString manual = GetManualPath();
  return !manual.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

// ===========================================================================
// The running player

TZelmo::Window TZelmo::FindPlayerWindow() const {
  return PlayerWindows().Find(QFileInfo(StoredPath(kZelmoValue)).fileName());
}

QString TZelmo::TitlePart(const QString& title, int part) { return PlayerTitle::Part(title, part); }

QString TZelmo::ReadPlayerTitle(int part, Window window) const {
  return window ? TitlePart(PlayerWindows().Title(window), part) : QString();
}

QString TZelmo::GetPlayingFile(Window window) const {
  QString folder = ReadPlayerTitle(1, window);
  if (folder.startsWith(u'[')) folder.remove(0, 1);
  if (folder.endsWith(u']')) folder.chop(1);
  const QString path = folder + ReadPlayerTitle(0, window);
  if (path.isEmpty()) return {};
  return TWinePrefix::IsWindowsPath(path) ? TWinePrefix().ToLinuxPath(path) : path;
}

bool TZelmo::SendReload(Window window) const { return window && PlayerWindows().SendReload(window); }
