/*
 * Routes every prompt through a file-level pointer that starts at a silent service and is replaced
 * by setPrompts. The silent service answers a message box with the first button of its button set,
 * gives no input text and chooses no file.
 */
#include "base/PromptService.h"

namespace tarvix {

int MsgBox::cautiousAnswer(int style) {
  switch (buttonsOf(style)) {
    case OkCancel:
    case YesNoCancel:
    case RetryCancel: return Cancel;
    case AbortRetryIgnore: return Abort;
    case YesNo: return No;
    default: return Ok;
  }
}

namespace {

// The box style is masked to its button set: style 36, YesNo plus Question, masks to 4 and answers
// Yes; OkOnly and OkCancel both answer Ok.
int firstButtonOf(int style) {
  switch (MsgBox::buttonsOf(style)) {
    case MsgBox::AbortRetryIgnore: return MsgBox::Abort;
    case MsgBox::YesNoCancel:
    case MsgBox::YesNo: return MsgBox::Yes;
    case MsgBox::RetryCancel: return MsgBox::Retry;
    default: return MsgBox::Ok;
  }
}

class SilentPrompts final : public PromptService {
 public:
  int messageBox(const QString&, int style, const QString&) override { return firstButtonOf(style); }
  std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  QString fileDialog(const FileDialogRequest&) override { return {}; }
};

SilentPrompts silent;
PromptService* current = &silent;

}  // namespace

PromptService& prompts() { return *current; }

void setPrompts(PromptService* service) { current = service ? service : &silent; }

QString applicationTitle() { return QStringLiteral("Tarvix"); }

}  // namespace tarvix
