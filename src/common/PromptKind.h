#pragma once
// How serious a message is: the icon and the beep of its box.  Apart from
// the prompt so that headless results can carry it without the prompt seam.

enum class TPromptKind { Warning, Error, Information, Confirmation };
