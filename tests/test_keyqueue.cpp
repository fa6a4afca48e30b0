// Key presses through the real path: a Qt key event at a shown, focused console, its
// translation and the queue, and the blocking read that hands the bytes out.
#include "console/DosKeys.h"
#include "console/MConsole.h"
#include "console/PcScanCodes.h"
#include "platform/Application.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

// The string is built by length, so zero bytes survive: Bytes({0, 3}) has two bytes, whereas a
// std::string made from the literal "\0\3" would end at the zero and be empty.
std::string Bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s.push_back(char(c));
    return s;
}

// Gives the bytes as decimal numbers so that control codes can be read in a failure message:
// Bytes({0, 45}) becomes "0 45 ". Both sides of a comparison go through here, so the trailing
// space does not matter.
std::string Show(const std::string& bytes) {
    std::string s;
    // As plain char, a code above 127 could print as a negative number.
    for (unsigned char c : bytes) s += std::to_string(c) + " ";
    return s.empty() ? "(nothing)" : s;
}

// Adds user and system time for the whole process, threads included. A single value means little;
// WaitingReadDoesNotSpin takes the difference of two.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return secs(usage.ru_utime) + secs(usage.ru_stime);
}

// A window holding the console and a second control that can take the focus from it. The order of
// the members matters: they are destroyed from the last to the first, so console and edit leave
// their parent before window goes. With window declared last, it would try to delete children that
// are not on the heap.
class KeyQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object is shared between tests and some of them call Terminate(), so it
        // is reset both before and after a test.
        platform::Application::Instance().ResetForTests();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&console);
        layout->addWidget(&edit);
        window.show();
        window.activateWindow();
        // QApplication::focusWidget() is null while no window is active, so the focus check below
        // depends on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        console.setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &console);
    }
    void TearDown() override {
        // The sampler is set through a free function and would outlive the fixture, so it is
        // cleared here too, in case a test ends early.
        SetKeyStateSampler({});
        platform::Application::Instance().ResetForTests();
    }

    // Ends any wait that a fault would leave hanging; destroyed with the test.
    void ArmWatchdog() {
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout,
                         [] { platform::Application::Instance().Terminate(); });
        // Far longer than the 20 ms and 2 s the tests schedule themselves, so a read that works
        // has ended well before this fires.
        watchdog.start(10000);
    }

    QWidget window;
    TMConsole console;
    QLineEdit edit;
    QTimer watchdog;
};

struct Press {
    int Key;
    Qt::KeyboardModifiers Mods = Qt::NoModifier;
};

TEST_F(KeyQueueTest, KeyEventsQueueTheirCodes) {
    constexpr auto KP = Qt::KeypadModifier;
    constexpr auto Shift = Qt::ShiftModifier;
    constexpr auto Ctrl = Qt::ControlModifier;
    constexpr auto Alt = Qt::AltModifier;
    struct Case {
        const char* What;
        std::vector<Press> Presses;
        // Lock states cannot be set through the offscreen window system; where a case needs
        // them it states all five, matching the modifiers of its presses.
        std::optional<TKeyModifiers> States;
        std::string Want;
    } cases[] = {
        {"A", {{Qt::Key_A}}, {}, "a"},
        {"Shift+A", {{Qt::Key_A, Shift}}, {}, "A"},
        {"Caps Lock A", {{Qt::Key_A}}, TKeyModifiers{.CapsLock = true}, "A"},
        {"Caps Lock Shift+A",
         {{Qt::Key_A, Shift}},
         TKeyModifiers{.CapsLock = true, .Shift = true},
         "a"},
        {"Shift+1", {{Qt::Key_Exclam, Shift}}, {}, "!"},
        {"Ctrl+2", {{Qt::Key_2, Ctrl}}, {}, Bytes({0, 3})},
        {"Ctrl+Shift+A", {{Qt::Key_A, Ctrl | Shift}}, {}, Bytes({1})},
        {"Ctrl+Alt+A", {{Qt::Key_A, Ctrl | Alt}}, {}, Bytes({0, 30})},
        {"Alt+X", {{Qt::Key_X, Alt}}, {}, Bytes({0, 45})},
        {"Ctrl+Enter", {{Qt::Key_Return, Ctrl}}, {}, Bytes({10})},
        {"keypad Enter", {{Qt::Key_Enter, KP}}, {}, Bytes({13})},
        {"Tab", {{Qt::Key_Tab}}, {}, Bytes({9})},
        {"Shift+Tab", {{Qt::Key_Backtab, Shift}}, {}, Bytes({0, 15})},
        {"keypad 7, Num Lock off", {{Qt::Key_Home, KP}}, {}, Bytes({0, 71})},
        {"keypad 7, Num Lock on", {{Qt::Key_7, KP}}, TKeyModifiers{.NumLock = true}, "7"},
        {"Shift+keypad 7, Num Lock on",
         {{Qt::Key_Home, KP | Shift}},
         TKeyModifiers{.NumLock = true, .Shift = true},
         "7"},
        {"keypad 5, Num Lock off", {{Qt::Key_Clear, KP}}, {}, Bytes({0, 76})},
        {"Alt+keypad 8", {{Qt::Key_8, KP | Alt}}, {}, Bytes({8})},
        {"Alt+keypad 0", {{Qt::Key_0, KP | Alt}}, {}, ""},
        {"modifiers and locks alone",
         {{Qt::Key_Shift, Shift},
          {Qt::Key_Control, Ctrl},
          {Qt::Key_Alt, Alt},
          {Qt::Key_CapsLock},
          {Qt::Key_NumLock}},
         {},
         ""},
        {"Alt+Esc, Alt+Space, Ctrl+Esc, F13",
         {{Qt::Key_Escape, Alt}, {Qt::Key_Space, Alt}, {Qt::Key_Escape, Ctrl}, {Qt::Key_F13}},
         {},
         ""},
        {"F1 then Down", {{Qt::Key_F1}, {Qt::Key_Down}}, {}, Bytes({0, pckey::F1, 0, pckey::Down})},
    };
    for (const Case& c : cases) {
        // Bytes left by a failed case would otherwise show up in the next one.
        console.FKeyBuffer.clear();
        if (c.States) {
            const TKeyModifiers states = *c.States;
            SetKeyStateSampler([states] { return states; });
        }
        // A click is a press and a release. Since the expected bytes hold one code for a key, the
        // release must queue nothing.
        for (const Press& p : c.Presses) QTest::keyClick(&console, Qt::Key(p.Key), p.Mods);
        SetKeyStateSampler({});
        EXPECT_EQ(Show(console.FKeyBuffer), Show(c.Want)) << c.What;
        // Qt itself uses Tab and Shift+Tab to move the focus, so this shows that the console kept
        // those keys for itself.
        EXPECT_EQ(QApplication::focusWidget(), &console) << c.What;
    }
}

TEST_F(KeyQueueTest, AutoRepeatQueuesEveryRepeat) {
    // One first press and two repeats. Down queues two bytes, a zero and its code, so six bytes
    // are expected. The events are built by hand because keyClick cannot mark a press as a repeat.
    for (bool repeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(&console, &press);
    }
    EXPECT_EQ(Show(console.FKeyBuffer),
              Show(Bytes({0, pckey::Down, 0, pckey::Down, 0, pckey::Down})));
}

TEST_F(KeyQueueTest, KeysQueuedBeforeAnyReadComeOutInOrder) {
    QTest::keyClick(&console, Qt::Key_F1);
    QTest::keyClick(&console, Qt::Key_Down);
    QTest::keyClick(&console, Qt::Key_Q);
    std::string read;
    // A read hands out one byte, so five reads take two for F1, two for Down and one for q.
    for (int i = 0; i < 5; ++i) read.push_back(console.ReadKey());
    EXPECT_EQ(Show(read), Show(Bytes({0, pckey::F1, 0, pckey::Down, 'q'})));
    EXPECT_FALSE(console.HasKey());
}

TEST_F(KeyQueueTest, QueuedByteIsReadWithoutFocusChangeOrEvents) {
    QTest::keyClick(&console, Qt::Key_Q);
    edit.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &edit);

    bool eventsRan = false;
    // A zero timer fires as soon as events are processed, which makes it a detector for a read
    // that enters the event loop. The processEvents() at the end proves that the timer was really
    // pending.
    QTimer::singleShot(0, &console, [&] { eventsRan = true; });
    EXPECT_EQ(console.ReadKey(), 'q');
    EXPECT_FALSE(eventsRan);
    EXPECT_EQ(QApplication::focusWidget(), &edit);
    QApplication::processEvents();
    EXPECT_TRUE(eventsRan);
}

TEST_F(KeyQueueTest, EmptyQueueAfterTerminationGivesZeroAtOnce) {
    edit.setFocus();
    QApplication::processEvents();
    bool eventsRan = false;
    QTimer::singleShot(0, &console, [&] { eventsRan = true; });
    platform::Application::Instance().Terminate();
    // Zero is also the first byte of an extended key, so HasKey() is checked below to show that no
    // code follows it.
    EXPECT_EQ(console.ReadKey(), 0);
    EXPECT_FALSE(eventsRan) << "the read must not wait for events";
    EXPECT_TRUE(console.hasFocus()) << "the read gives the console the focus first";
    EXPECT_FALSE(console.HasKey());
}

TEST_F(KeyQueueTest, ReadWaitsForAKeyAtTheFocusedControl) {
    edit.setFocus();
    QApplication::processEvents();
    ArmWatchdog();
    // The press goes wherever the focus is during the wait: it must be the console by then.
    QTimer::singleShot(20, &console, [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ShiftModifier);
    });
    EXPECT_EQ(console.ReadKey(), 'Z');
    EXPECT_FALSE(platform::Application::Instance().Terminated()) << "the watchdog ended it";
    EXPECT_EQ(QApplication::focusWidget(), &console);
}

TEST_F(KeyQueueTest, WaitingReadDoesNotSpin) {
    ArmWatchdog();
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [] { platform::Application::Instance().Terminate(); });
    end.start(2000);

    // Both clocks are read around the same wait. Over 2 s, the limit of a quarter allows 0.5 s of
    // processor time, while a loop that polls without sleeping would use close to the full 2 s.
    const double cpuBefore = CpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    EXPECT_EQ(console.ReadKey(), 0);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = CpuSeconds() - cpuBefore;
    EXPECT_LT(cpu, 0.25 * wall) << "cpu " << cpu << " s over " << wall << " s of waiting";
}

} // namespace
