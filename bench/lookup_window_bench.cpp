// The main window over a large dictionary, offscreen: how long the load takes, of
// which the read of the file, and how long the keyword list takes to be filled and
// painted after the read.
//   QT_QPA_PLATFORM=offscreen lookup_window_bench DICTIONARY.dll
#include "lookup/MainWindow.h"
#include "platform/Desktop.h"
#include "support/MainWindowHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdio>

using namespace lexivane;
using namespace lexivane::testing;

namespace {

class SilentDesktop final : public Desktop
{
public:
    MessageAnswer showMessage(const QString& text, MessageIcon, MessageButtons,
                              const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return MessageAnswer::Ok;
    }
    QString chooseFileToOpen() override { return {}; }
    void openInBrowser(const QString&) override {}
    void copyToClipboard(const QString&) override {}
    bool isOnline() override { return false; }
    void endProgram() override {}
    QDate today() override { return QDate::currentDate(); }
};

double ms(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lookup_window_bench DICTIONARY.dll\n");
        return 2;
    }
    SilentDesktop desktop;
    AppContext context{.desktop = desktop, .dictionaryPath = QString::fromLocal8Bit(argv[1])};
    MainWindowHarness window(context);
    MainWindow& mainWindow = window.mainWindow;
    const MainWindowControls& ui = window.ui;

    QElapsedTimer total;
    total.start();
    QElapsedTimer read;
    read.start();
    mainWindow.dictionary().current(); // the read the load would do first
    const double readMs = ms(read);
    QElapsedTimer fill;
    fill.start();
    mainWindow.load(); // reuses the read: only the list is filled
    mainWindow.show();
    if (!QTest::qWaitForWindowExposed(&mainWindow))
        return 1;
    ui.keywordList->viewport()->repaint();
    const double fillMs = ms(fill);
    std::printf("keywords listed                     %lld\n",
                static_cast<long long>(ui.keywordListModel->count()));
    std::printf("read of the file                    %.1f ms\n", readMs);
    std::printf("list filled and painted after read  %.1f ms\n", fillMs);

    // Emptying the box reloads every keyword from the unchanged file.
    QTest::keyClicks(ui.searchBox, "a");
    QElapsedTimer reload;
    reload.start();
    QTest::keyClick(ui.searchBox, Qt::Key_Backspace);
    ui.keywordList->viewport()->repaint();
    std::printf("blank box to full list, unchanged   %.1f ms\n", ms(reload));
    std::printf("total                               %.1f ms\n", ms(total));
    return 0;
}
