#include "midi/MIDIPort.h"

int ShortMessageLength(uint8_t status) {
  if (status < 0x80) return 0;  // a data byte cannot start a message
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
      return 2;
    case 0xF0:
      break;
    default:
      return 3;
  }
  switch (status) {
    case 0xF1:
    case 0xF3:
      return 2;
    case 0xF2:
      return 3;
    case 0xF6:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF:
      return 1;
    default:
      return 0;  // system exclusive and undefined codes are not short messages
  }
}

QString FormatDeviceEntry(const TMIDIDeviceInfo& info) {
  return QStringLiteral("%1 Version:%2").arg(info.name).arg(info.driverVersion / 100.0, 0, 'f', 2);
}
