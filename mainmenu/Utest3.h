#pragma once
// The main menu of vantrel: it records the start folder and shows the other
// two windows, starts the check run and opens the help file.
#include "platform/application.h"
#include "platform/runtime.h"

#include <string>

class QPushButton;

class TForm3 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    void FormCreate() override;

    void settei_BtnClick();
    void jikko_BtnClick();
    void kankyo_BtnClick();
    void help_BtnClick();
    void syuryo_BtnClick();

    platform::OsFolder StartDir;

    QPushButton* settei_Btn;
    QPushButton* jikko_Btn;
    QPushButton* kankyo_Btn;
    QPushButton* help_Btn;
    QPushButton* syuryo_Btn;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The main menu, the first of the three windows created at start-up (the
// editor Form1 and the settings dialog ksForm follow).
extern TForm3* Form3;
