// For bench/longline.sh: starts vantrel's three windows or trelview's one in
// the current folder as the programs do, shows the main window, then shows
// the window named, presses its "閉じる" and ends, so that GNU time gives the
// peak of a start and a close without a display or a hand on the mouse.
//   closewindow start | editor | settings | trelview
// Ends with 1, the box's text on stderr, when a box came up (a failed save).
#include "displaysettings/Utrelview.h"
#include "mainmenu/Ukankyo.h"
#include "mainmenu/Utest1.h"
#include "mainmenu/Utest3.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QPushButton>

#include <cstdio>
#include <string>

namespace app = platform::app;

namespace {

bool boxShown = false;

// Shows the window, lets it paint, presses the button.
void showAndPress(QWidget* window, QPushButton* button)
{
    window->show();
    app::processMessages();
    button->click();
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what != "start" && what != "editor" && what != "settings" && what != "trelview") {
        std::fputs("usage: closewindow start | editor | settings | trelview\n", stderr);
        return 2;
    }
    platform::setMessageBoxHandler([](const platform::MessageBoxRequest& box) {
        boxShown = true;
        std::fprintf(stderr, "%s\n", box.text.c_str());
        return platform::ModalResult::Cancel;
    });
    if (what == "trelview") {
        app::initialize(argc, argv, "trelview");
        hjsForm = app::createForm<ThjsForm>();
        showAndPress(hjsForm, hjsForm->close_Btn);
    } else {
        app::initialize(argc, argv, "vantrel");
        Form3 = app::createForm<TForm3>();
        Form1 = app::createForm<TForm1>();
        ksForm = app::createForm<TksForm>();
        Form3->show();
        app::processMessages();
        if (what == "editor")
            showAndPress(Form1, Form1->syuryo_Btn);
        else if (what == "settings")
            showAndPress(ksForm, ksForm->tojiru_Btn);
        app::terminate();
    }
    const int status = app::run();
    return boxShown ? 1 : status;
}
