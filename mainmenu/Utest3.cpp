#include "mainmenu/Utest3.h"

#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest1.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/widgets.h"
#include "shared/shellopen.h"

#include <QCloseEvent>
#include <QPushButton>

TForm3* Form3 = nullptr;

namespace {

// The other windows are modeless: shown beside the menu, or brought forward.
void showBeside(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

TForm3::TForm3(QWidget* parent) : platform::Form(parent)
{
    platform::setWindowCaption(this, "Vantrel");
    platform::applyFormFont(this);
    platform::setFormSize(this, 317, 173);

    const struct {
        QPushButton** button;
        const char* caption;
        void (TForm3::*handler)();
    } buttons[] = {
        {&settei_Btn, "監視内容の設定", &TForm3::settei_BtnClick}, {&jikko_Btn, "手動実行", &TForm3::jikko_BtnClick},
        {&kankyo_Btn, "環境設定", &TForm3::kankyo_BtnClick},       {&help_Btn, "ヘルプ", &TForm3::help_BtnClick},
        {&syuryo_Btn, "終了", &TForm3::syuryo_BtnClick},
    };
    int top = 12;
    // Created in tab order.
    for (const auto& b : buttons) {
        *b.button = new QPushButton(this);
        platform::setCaption(*b.button, b.caption);
        platform::place(*b.button, 30, top, 249, 25);
        top += 24;
        const auto handler = b.handler;
        connect(*b.button, &QPushButton::clicked, this,
                [this, handler] { platform::guarded([this, handler] { (this->*handler)(); }); });
    }
}

void TForm3::FormCreate()
{
    StartDir = platform::currentFolder();
}

void TForm3::settei_BtnClick()
{
    showBeside(Form1);
}

void TForm3::jikko_BtnClick()
{
    // The check run of the current folder, which is always StartDir: named
    // with its folder, so that a program of that name on PATH never starts.
    shared::ShellOpenFile("./trelscan", "", "", platform::SW_SHOW, platform::ShellTarget::Program);
}

void TForm3::kankyo_BtnClick()
{
    showBeside(ksForm);
}

void TForm3::help_BtnClick()
{
    // A document: opened by association, never run, even with its execute bit.
    shared::ShellOpenFile("treldoc.hlp", "", "", platform::SW_SHOW, platform::ShellTarget::Document);
}

void TForm3::syuryo_BtnClick()
{
    close();
}

void TForm3::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program, whatever else is shown;
    // nothing is written.
    platform::app::terminate();
    event->accept();
}
