#pragma once
// The ALSA library writes its own complaints (no sound card, no sequencer)
// to standard error.  The program reports an unusable device in its own
// message, so those lines are only noise; this turns them off, once.

void SilenceAlsaLibraryMessages();

// Whether the ALSA sequencer device exists at all.  Asking RtMidi on a
// machine without one makes it print before it fails.
bool AlsaSequencerPresent();
