#pragma once
// The application object as the editor sees it: a title, a terminated flag that ends the
// keyboard loop, message processing for the nested wait, the system beep, and the message
// boxes through which every error reaches the user.

#include <QString>

#include <functional>
#include <string>

namespace platform {

class Application {
public:
    static Application& Instance();

    // Shown in the standard error box's caption.
    QString Title;

    // Set once the main window has closed (or Terminate was called); never cleared again
    // except by ResetForTests.
    bool Terminated() const { return FTerminated; }
    void Terminate();

    // Handles every event already queued, then returns.
    void ProcessMessages();
    // Sleeps until at least one event arrives (or Terminate is called), then handles what is
    // queued. Costs no CPU while nothing happens.
    void WaitAndProcessMessages();

    // Tests start each window afresh.
    void ResetForTests() { FTerminated = false; }

private:
    Application() = default;
    bool FTerminated = false;
};

// The system beep. Counts its calls so that tests can tell a beep happened.
void Beep();
int BeepCount();

// Message box buttons and icons, and the answer.
enum class TMsgIcon { None, Error, Warning, Information };
enum class TMsgButtons { Ok, OkCancel };
enum class TMsgResult { Ok, Cancel };

struct TMessageRequest {
    QString Text;
    QString Caption;
    TMsgIcon Icon = TMsgIcon::None;
    TMsgButtons Buttons = TMsgButtons::Ok;
};

// Shows a modal message box and returns the button the user pressed.
TMsgResult MessageBox(const QString& text, const QString& caption, TMsgIcon icon = TMsgIcon::None,
                      TMsgButtons buttons = TMsgButtons::Ok);

// The application's standard error box: the exception's message, the application's title as
// caption, the error icon.
void ShowException(const std::exception& e);
void ShowException(const QString& message);

// A modal input box. Returns true for OK (Value then holds the text), false for Cancel.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);

// Seams: when set, these answer in place of a person and no window is shown. Tests and fuzz
// runs install them; the editor never does.
using TMessageHook = std::function<TMsgResult(const TMessageRequest&)>;
using TInputHook =
    std::function<bool(const QString& caption, const QString& prompt, QString& value)>;
void SetMessageHook(TMessageHook hook);
void SetInputHook(TInputHook hook);

// Text of code page 437 bytes as the user should see it (for box texts that quote picture
// bytes and for widgets that show the character sets), by the console font's own table.
QString FromCp437(const std::string& bytes);
QChar Cp437ToUnicode(unsigned char c);
// The way back, for widgets that paint their text in the console's glyphs: each character's
// code page 437 code ('?' where it has none; a blank is 32, never 0).
std::string ToCp437(const QString& text);

} // namespace platform
