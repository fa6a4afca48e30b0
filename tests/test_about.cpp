// The Info menu's About and What's New windows and the maker's name on the main window, used as
// a person would: the menu items, the "Close" buttons, typing and scrolling in the texts,
// resizing, clicks on the label. No browser is ever started: the test takes the web address.

#include "support/EditorFixture.h"

#include "window/Product.h"
#include "window/Unit4.h"
#include "window/about.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Takes the addresses the editor asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> Urls;

public slots:
    void open(const QUrl& url) { Urls << url; }
};

// One of the two windows with the menu item that shows it, seen the same way.
struct InfoWindow {
    const char* name;
    QWidget* window;
    QAction* item;
    QPlainTextEdit* memo;
    QPushButton* close;
};

class InfoWindows : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // As the program's start creates them.
        FAbout = std::make_unique<TForm1>();
        Form1 = FAbout.get();
        FWhatsNew = std::make_unique<Twhatsnew>();
        whatsnew = FWhatsNew.get();
    }
    void TearDown() override {
        FWhatsNew.reset();
        FAbout.reset();
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(whatsnew, nullptr);
        EditorFixture::TearDown();
    }

    InfoWindow About() { return {"About", Form1, W().About2, Form1->Memo1, Form1->Button1}; }
    InfoWindow WhatsNew() {
        return {"What's New", whatsnew, W().WhatsNew1, whatsnew->Memo1, whatsnew->Button1};
    }

    // The windows of this kind among the application's windows, and the shown ones.
    template <class T> static int Count(bool shownOnly) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<T*>(w) && (!shownOnly || w->isVisible())) ++n;
        return n;
    }
    static int Shown(const InfoWindow& w) {
        return w.window == Form1 ? Count<TForm1>(true) : Count<Twhatsnew>(true);
    }
    static int Existing(const InfoWindow& w) {
        return w.window == Form1 ? Count<TForm1>(false) : Count<Twhatsnew>(false);
    }

    // The first control the Tab key reaches in a window.
    static QWidget* FirstInTabOrder(QWidget* window) {
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus) return w;
        return nullptr;
    }

private:
    std::unique_ptr<TForm1> FAbout;
    std::unique_ptr<Twhatsnew> FWhatsNew;
};

TEST_F(InfoWindows, StartHiddenInTheirLayout) {
    struct Layout {
        InfoWindow w;
        QString caption;
        QPoint position;
        QSize client;
        bool fixedSize;
        QRect memo, close;
        bool readOnly;
        QWidget* firstTab;
    };
    const Layout layouts[] = {
        {About(),
         "About",
         {304, 201},
         {211, 176},
         true,
         {8, 8, 193, 121},
         {56, 136, 75, 25},
         true,
         Form1->Memo1},
        {WhatsNew(),
         "Whats New",
         {192, 107},
         {358, 299},
         false,
         {8, 8, 337, 241},
         {136, 260, 75, 25},
         false,
         whatsnew->Button1},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.w.name);
        EXPECT_FALSE(l.w.window->isVisible());
        EXPECT_TRUE(l.w.window->isWindow());
        EXPECT_EQ(l.w.window->windowTitle(), l.caption);

        // A caption, and neither a system menu nor a close, minimise or maximise box.
        const Qt::WindowFlags flags = l.w.window->windowFlags();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        for (Qt::WindowType absent :
             {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::FramelessWindowHint})
            EXPECT_FALSE(flags & absent) << "flag " << std::hex << int(absent);
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);

        EXPECT_EQ(l.w.memo->geometry(), l.memo);
        EXPECT_EQ(l.w.memo->isReadOnly(), l.readOnly);
        EXPECT_EQ(l.w.memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(l.w.close->geometry(), l.close);
        EXPECT_EQ(l.w.close->text(), "Close");

        // An 11-pixel sans serif face that is really there.
        const QFontInfo font(l.w.window->font());
        EXPECT_EQ(font.pixelSize(), 11);
        EXPECT_FALSE(font.fixedPitch());
        EXPECT_TRUE(font.family() == "Liberation Sans" || font.family() == "DejaVu Sans")
            << font.family().toStdString();
        EXPECT_EQ(QFontInfo(l.w.memo->font()).pixelSize(), 11);

        l.w.window->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(l.w.window->pos(), l.position) << "where the window's frame starts";
        EXPECT_EQ(l.w.window->size(), l.client);
        EXPECT_EQ(l.w.window->minimumSize() == l.w.window->maximumSize(), l.fixedSize);
        EXPECT_EQ(FirstInTabOrder(l.w.window), l.firstTab);
        l.w.window->hide();
    }
}

TEST_F(InfoWindows, TextsTellTheProgramItsMakerAndItsReleases) {
    const QString about = Form1->Memo1->toPlainText();
    EXPECT_TRUE(about.startsWith(QString(KProgramTitle) + "\n\n")) << about.toStdString();
    for (const char* part : {KMakerName, KMakerAddress, KAuthorMeetingPlace})
        EXPECT_TRUE(about.contains(part)) << part;
    // Name and version, credits, the latest version, where to meet: blank lines between.
    EXPECT_GE(about.count("\n\n"), 4);

    const QString notes = whatsnew->Memo1->toPlainText();
    const qsizetype current = notes.indexOf("Version 1.3");
    const qsizetype previous = notes.indexOf("Version 1.2");
    EXPECT_EQ(current, 0);
    EXPECT_GT(previous, current);
    EXPECT_TRUE(notes.contains("suggested by a user", Qt::CaseInsensitive));
}

// Both windows behave alike towards the menu and their "Close" buttons.
class InfoWindowShown : public InfoWindows, public ::testing::WithParamInterface<bool> {
protected:
    InfoWindow Tested() { return GetParam() ? About() : WhatsNew(); }
};

TEST_P(InfoWindowShown, OnceHoweverOftenChosenAndTheEditorGoesOn) {
    const InfoWindow w = Tested();
    ASSERT_TRUE(RunLoop({
        [&] {
            EXPECT_EQ(Shown(w), 0);
            w.item->trigger();
            // Back at once, the window up and nothing modal.
            EXPECT_TRUE(w.window->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_FALSE(w.window->isModal());
            w.window->move(50, 60);
            w.item->trigger();
            w.item->trigger();
            EXPECT_EQ(Shown(w), 1);
            EXPECT_EQ(Existing(w), 1);
            EXPECT_EQ(w.window->pos(), QPoint(50, 60)) << "a shown window stays as it is";
            Keys("ab");
        },
        [&] {
            // The keyboard loop went on typing while the window was up.
            EXPECT_EQ(Con().CellChar(1, 1), 'a');
            EXPECT_EQ(Con().CellChar(2, 1), 'b');
            EXPECT_TRUE(w.window->isVisible());
            QTest::mouseClick(w.close, Qt::LeftButton);
            EXPECT_FALSE(w.window->isVisible());
            EXPECT_EQ(Existing(w), 1) << "Close only hides";
            Keys("c");
        },
        [&] {
            EXPECT_EQ(Con().CellChar(3, 1), 'c');
            w.item->trigger();
            EXPECT_EQ(Shown(w), 1);
            EXPECT_EQ(Existing(w), 1);
        },
    }));
    EXPECT_TRUE(Messages.empty());
}

TEST_P(InfoWindowShown, ComesBackWithItsTextAndScrollPosition) {
    const InfoWindow w = Tested();
    w.item->trigger();
    QCoreApplication::processEvents();
    QScrollBar* bar = w.memo->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2) << "the text is longer than its box";

    QString text = w.memo->toPlainText();
    if (!w.memo->isReadOnly()) {
        // The user's own note at the top of the release notes.
        w.memo->setFocus();
        QTest::keyClicks(w.memo, "my note ");
        EXPECT_EQ(w.memo->toPlainText(), "my note " + text);
        text = w.memo->toPlainText();
    } else {
        QTest::keyClicks(w.memo, "xyz");
        EXPECT_EQ(w.memo->toPlainText(), text) << "the about text takes no typing";
    }
    bar->setValue(bar->maximum() / 2 + 1);
    const int scrolled = bar->value();

    QTest::mouseClick(w.close, Qt::LeftButton);
    EXPECT_FALSE(w.window->isVisible());
    QCoreApplication::processEvents();
    w.item->trigger();
    QCoreApplication::processEvents();

    EXPECT_TRUE(w.window->isVisible());
    EXPECT_EQ(w.memo->toPlainText(), text);
    EXPECT_EQ(bar->value(), scrolled);
    w.window->hide();
}

INSTANTIATE_TEST_SUITE_P(Both, InfoWindowShown, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "About" : "WhatsNew"; });

TEST_F(InfoWindows, WhatsNewCloseWidensWithTheWindowAndTheTextKeepsItsSize) {
    struct Case {
        QSize client;
        QRect close;
    };
    // The button keeps 136 pixels to the left, 147 to the right and 39 to the bottom edge
    // (from its top); a window too narrow for both gaps leaves it no width.
    const Case cases[] = {
        {{358, 299}, {136, 260, 75, 25}}, {{500, 400}, {136, 361, 217, 25}},
        {{300, 250}, {136, 211, 17, 25}}, {{250, 150}, {136, 111, 0, 25}},
        {{358, 299}, {136, 260, 75, 25}},
    };
    W().WhatsNew1->trigger();
    QCoreApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height());
        whatsnew->resize(c.client);
        QCoreApplication::processEvents();
        ASSERT_EQ(whatsnew->size(), c.client);
        EXPECT_EQ(whatsnew->Button1->geometry(), c.close);
        EXPECT_EQ(whatsnew->Memo1->geometry(), QRect(8, 8, 337, 241));
    }

    // The About window keeps its size.
    W().About2->trigger();
    QCoreApplication::processEvents();
    Form1->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->size(), QSize(211, 176));
}

TEST_F(InfoWindows, OnlyADoubleClickOnTheMakerAsksForItsWebPage) {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    QDesktopServices::setUrlHandler("http", &catcher, "open");
    QLabel* maker = W().Label4;
    const QPoint middle = maker->rect().center();
    ASSERT_TRUE(RunLoop({
        [&] {
            QTest::mouseClick(maker, Qt::LeftButton, {}, middle);
            QTest::mouseDClick(maker, Qt::RightButton, {}, middle);
            QTest::mouseDClick(maker, Qt::MiddleButton, {}, middle);
            QTest::mouseDClick(W().Label5, Qt::LeftButton);
        },
        [&] {
            EXPECT_TRUE(catcher.Urls.isEmpty());
            QTest::mouseDClick(maker, Qt::LeftButton, {}, middle);
        },
        [&] {
            EXPECT_EQ(catcher.Urls, QList<QUrl>{QUrl(KMakerAddress)});
            // The editor goes on as before.
            Keys("k");
        },
        [&] { EXPECT_EQ(Con().CellChar(1, 1), 'k'); },
    }));
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_TRUE(Messages.empty());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(whatsnew->isVisible());
}

} // namespace

#include "test_about.moc"
