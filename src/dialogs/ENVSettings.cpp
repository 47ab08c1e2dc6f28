#include "dialogs/ENVSettings.h"

#include "editor/Settings.h"
#include "editor/widgets/Coloring.h"
#include "editor/widgets/EditorLook.h"
#include "editor/widgets/NuvoEdit.h"

#include "zelmo/CmdOptions.h"
#include "zelmo/PathWithName.h"
#include "zelmo/Zelmo.h"

#include <QAction>

TENVValues TENVSettings::Gather(const TENVContext& context) {
  const TOrlentaSettings& s = *context.Settings;
  TENVValues v;
  v.YourName = s.YourName;
  v.MailAddr = s.MailAddr;
  v.HomePage = s.HomePage;
  if (context.ReadPaths) v.Paths = context.ReadPaths();
  v.Devicenum = context.UseDevice ? context.UseDevice->data().toInt() : s.Devicenum;
  v.SeparatorChar = s.SeparatorChar;
  v.Keymap = s.Keymap;
  v.MidiInput = s.MidiInput;
  v.CommandStr = s.CommandStr;
  v.ZelmoCostom = context.ZelmoCostom ? context.ZelmoCostom() : s.ZelmoCostom;
  v.CustomPlayer = s.CustomPlayer;
  v.Players = context.Players ? context.Players() : s.Players;

  const TEditorLook look = CurrentEditorLook(*context.Edit, s);
  v.FontName = look.FontName;
  v.FontSize = look.FontSize;
  v.Colors[0] = look.TextColor;
  v.Colors[1] = look.BackColor;
  // The colouring's tables are what is on screen (the settings' copies are
  // refreshed at save).
  const TCategoryColors categories = context.Coloring ? context.Coloring->CategoryColors() : s.CategoryColors;
  for (int i = 0; i < kCategoryCount; ++i) v.Colors[size_t(i + 2)] = categories[size_t(i)];
  v.MemberColors = context.Coloring ? context.Coloring->MemberColors() : s.MemberColors;
  return v;
}

void TENVSettings::Apply(const TENVContext& context, const TENVValues& v, const TENVValues& before) {
  TOrlentaSettings& s = *context.Settings;
  s.YourName = v.YourName;
  s.MailAddr = v.MailAddr;
  s.HomePage = v.HomePage;
  if (context.WritePaths && v.Paths != before.Paths) {
    std::array<QString, 3> changed;  // empty: leave that path alone
    for (size_t i = 0; i < changed.size(); ++i)
      if (v.Paths[i] != before.Paths[i]) changed[i] = v.Paths[i];
    context.WritePaths(changed);
  }

  if (QAction* useDevice = context.UseDevice) {
    if (useDevice->isChecked()) {
      useDevice->trigger();  // closes the device in use
      useDevice->setData(v.Devicenum);
      useDevice->trigger();  // opens the new one (or says why it cannot)
    } else {
      useDevice->setData(v.Devicenum);
    }
  }
  s.Devicenum = v.Devicenum;

  s.Keymap = v.Keymap;
  s.MidiInput = v.MidiInput;
  // Opened again even when unchanged: after a keyboard was unplugged and
  // plugged in again, OK is how the user gets it back.
  if (context.ApplyInput) context.ApplyInput(v.MidiInput, v.MidiInput != before.MidiInput);
  s.SeparatorChar = v.SeparatorChar;
  s.CommandStr = v.CommandStr;
  s.ZelmoCostom = v.ZelmoCostom;
  if (context.SetZelmoCostom) context.SetZelmoCostom(v.ZelmoCostom);
  s.CustomPlayer = v.CustomPlayer;
  s.Players = v.Players;
  if (context.SetPlayers) context.SetPlayers(v.Players);

  s.EditorFontName = v.FontName;
  s.EditorFontSize = v.FontSize;
  s.EditorTextColor = v.Colors[0];
  s.EditorBackColor = v.Colors[1];
  ApplyEditorLook(*context.Edit, s);
  for (int i = 0; i < kCategoryCount; ++i) s.CategoryColors[size_t(i)] = v.Colors[size_t(i + 2)];
  s.MemberColors = v.MemberColors;
  if (context.Coloring) context.Coloring->SetColors(s.CategoryColors, s.MemberColors);
  if (context.Applied) context.Applied();
}

void TENVSettings::UseZelmo(TENVContext& context) {
  context.ReadPaths = [] {
    const TZelmo zelmo;
    return std::array<QString, 3>{zelmo.GetZelmoPath(), zelmo.GetTranskoPath(), zelmo.GetManualPath()};
  };
  // Each path is stored only when its file exists (the store is shared with
  // the Zelmo programs, which would trip over a wrong one).
  context.WritePaths = [](const std::array<QString, 3>& paths) {
    const TZelmo zelmo;
    if (!paths[0].isEmpty()) zelmo.SetZelmoPath(paths[0]);
    if (!paths[1].isEmpty()) zelmo.SetTranskoPath(paths[1]);
    if (!paths[2].isEmpty()) zelmo.SetManualPath(paths[2]);
  };
  context.EditOptions = [](QWidget* owner, QString& entry, bool hideTitle) {
    TCmdOptionDialog dialog(owner);
    dialog.SetTitleVisible(!hideTitle);
    dialog.LoadOptions(entry);
    if (dialog.exec() != QDialog::Accepted) return false;
    entry = dialog.ResultEntry();
    return true;
  };
  context.EditPlayer = [](QWidget* owner, QString& entry) {
    TPlayerPathInput dialog(owner);
    dialog.LoadEntry(entry);
    if (dialog.exec() != QDialog::Accepted) return false;
    entry = dialog.ResultEntry();
    return true;
  };
}
