#include "midi/KeyMaps.h"

namespace KeyMaps {

using namespace VirtualKey;

const std::array<int, ChordKeyCount> ChordKeys = {'Z', 'S', 'X', 'D', 'C', 'V', 'G', 'B', 'H', 'N', 'J', 'M'};

const std::array<std::array<int, NoteKeyCount>, KeymapCount> NoteKeys = {{
    // 101-key keyboard
    {OemComma, 'L', OemPeriod, Oem1, Oem2, 'Q', '2', 'W', '3', 'E', '4', 'R',          //
     'T', '6', 'Y', '7', 'U', 'I', '9', 'O', '0', 'P', OemMinus, Oem4,                 //
     Oem6, Numpad0, Decimal, Numpad0 + 1, Numpad0 + 2, Numpad0 + 3, Numpad0 + 4,       //
     Numpad0 + 5, Numpad0 + 6, Numpad0 + 7, Numpad0 + 8, Numpad0 + 9},
    // 106-key keyboard: the same physical keys where the two keyboards'
    // punctuation differs.
    {OemComma, 'L', OemPeriod, OemPlus, Oem2, 'Q', '2', 'W', '3', 'E', '4', 'R',       //
     'T', '6', 'Y', '7', 'U', 'I', '9', 'O', '0', 'P', OemMinus, Oem3,                 //
     Oem4, Oem5, Decimal, Numpad0 + 1, Numpad0 + 2, Numpad0 + 3, Numpad0 + 4,          //
     Numpad0 + 5, Numpad0 + 6, Numpad0 + 7, Numpad0 + 8, Numpad0 + 9},
}};

int KeymapIndex(int keymap) { return keymap == Keymap106 ? Keymap106 : Keymap101; }

}  // namespace KeyMaps
