#pragma once

namespace tarvix {

// Qt's own texts (the buttons of message boxes, the file dialog) follow the
// interface language: Qt's translation catalogue for it is installed in the
// application, replacing the one of an earlier language. English needs none.
// False when the language has a catalogue that could not be loaded.
bool LoadQtTranslations(int language);

}  // namespace tarvix
