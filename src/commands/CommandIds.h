#pragma once
// The names of the window's menu items and menus.  Code finds an item by one
// of these constants, never by spelling its name, so a misspelt name fails to
// compile.  The strings themselves are what scripts and other features look
// items up by (TCommandRegistry::Action, TOrlentaMainForm::MenuItem).

#include <QLatin1String>
#include <QString>

namespace CommandId {

// File menu
inline constexpr QLatin1String FileMenus{"FileMenus"};
inline constexpr QLatin1String New1{"New1"};
inline constexpr QLatin1String Open{"Open"};
inline constexpr QLatin1String Save{"Save"};
inline constexpr QLatin1String SaveAs{"SaveAs"};
inline constexpr QLatin1String FileHistory{"FileHistory"};
inline constexpr QLatin1String AllRemove{"AllRemove"};
inline constexpr QLatin1String Print{"Print"};
inline constexpr QLatin1String PrintSetup{"PrintSetup"};
inline constexpr QLatin1String EndExit{"EndExit"};

// Edit menu
inline constexpr QLatin1String EditMenus{"EditMenus"};
inline constexpr QLatin1String Undo{"Undo"};
inline constexpr QLatin1String Redo{"Redo"};
inline constexpr QLatin1String Cut{"Cut"};
inline constexpr QLatin1String CopyClipboard{"CopyClipboard"};
inline constexpr QLatin1String Paste{"Paste"};
inline constexpr QLatin1String SelectAll{"SelectAll"};
inline constexpr QLatin1String Find{"Find"};
inline constexpr QLatin1String FindNext{"FindNext"};
inline constexpr QLatin1String Replace{"Replace"};
inline constexpr QLatin1String Jump{"Jump"};

// Zelmo menu
inline constexpr QLatin1String ZelmoMenus{"ZelmoMenus"};
inline constexpr QLatin1String NoteType{"NoteType"};
inline constexpr QLatin1String ZelmoPlayMenu{"ZelmoPlayMenu"};
inline constexpr QLatin1String ExecZelmo{"ExecZelmo"};
inline constexpr QLatin1String ReloadZelmo{"ReloadZelmo"};
inline constexpr QLatin1String ZelmoSelExec{"ZelmoSelExec"};
inline constexpr QLatin1String FavoritePlayerMenu{"FavoritePlayerMenu"};
inline constexpr QLatin1String FavoritePlayerExec{"FavoritePlayerExec"};
inline constexpr QLatin1String KeyboardMode{"KeyboardMode"};

// Tool menu
inline constexpr QLatin1String ToolMenu{"ToolMenu"};
inline constexpr QLatin1String InstList{"InstList"};
inline constexpr QLatin1String DramList{"DramList"};
inline constexpr QLatin1String UseDevice{"UseDevice"};
inline constexpr QLatin1String DirOpenMenu{"DirOpenMenu"};
inline constexpr QLatin1String EditENV{"EditENV"};
inline constexpr QLatin1String SaveUpdate{"SaveUpdate"};
inline constexpr QLatin1String ColoringOnOff{"ColoringOnOff"};
inline constexpr QLatin1String LineNumbersOnOff{"LineNumbersOnOff"};
inline constexpr QLatin1String BracketsOnOff{"BracketsOnOff"};

// Script menu
inline constexpr QLatin1String ScriptMenus{"ScriptMenus"};
inline constexpr QLatin1String UseScriptEditor{"UseScriptEditor"};

// Help menu
inline constexpr QLatin1String HelpMenu{"HelpMenu"};
inline constexpr QLatin1String Help{"Help"};
inline constexpr QLatin1String ScriptReference{"ScriptReference"};
inline constexpr QLatin1String ZelmoHelp{"ZelmoHelp"};
inline constexpr QLatin1String AboutBox{"AboutBox"};

// The editor's context menu.
inline constexpr QLatin1String PopupMenu{"PopupMenu"};

// Numbered items.
inline constexpr int NoteTypeCount = 3;
inline constexpr int DirOpenCount = 5;
// "x0" … "x2": the notations of the NoteType menu, by tag.
QString NoteTypeItem(int tag);
// "DirOpen0" … "DirOpen4": the folders of the DirOpenMenu, by tag.
QString DirOpenItem(int tag);
// Object-name prefix of the file history's entries, and the name of entry
// |index| ("History00" … "History09": two upper-case hexadecimal digits).
inline constexpr QLatin1String HistoryPrefix{"History"};
QString HistoryItem(int index);
// "Popup" + |id|: the context menu's twin of a main-menu item.
QString PopupTwin(QLatin1String id);

}  // namespace CommandId
