#pragma once
// The display settings window of trelview: the time window in which result
// files are shown, the show-once flag and the two display modes, kept in
// trelview.dat in the current folder.
#include "platform/application.h"
#include "platform/updown.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class ThjsForm : public platform::Form {
    Q_OBJECT
public:
    explicit ThjsForm(QWidget* parent = nullptr);

    void FormCreate() override;
    void LoadSettings();
    void SaveSettings();
    std::string StepTime(const std::string& time, std::int16_t minutes);

    void close_BtnClick();
    void kara_UDClick(platform::UpDown::Button button);
    void kara_UDMouseDown(Qt::MouseButton button);
    void made_UDClick(platform::UpDown::Button button);
    void made_UDMouseDown(Qt::MouseButton button);

    QGroupBox* GroupBox1;
    QLineEdit* kara_Edit;
    platform::UpDown* kara_UD;
    QLabel* kara_Lbl;
    QLineEdit* made_Edit;
    platform::UpDown* made_UD;
    QLabel* aida_Lbl;
    QCheckBox* ikkai_CBox;

    QGroupBox* GroupBox3;
    QRadioButton* dt_hyoji1_RBtn;
    QRadioButton* dt_hyoji2_RBtn;
    QRadioButton* dt_nohyoji_RBtn;

    QGroupBox* GroupBox5;
    QRadioButton* ck_hyoji1_RBtn;
    QRadioButton* ck_hyoji2_RBtn;
    QRadioButton* ck_nohyoji_RBtn;

    QPushButton* close_Btn;

protected:
    // The title bar ends the program without writing.
    void closeEvent(QCloseEvent* event) override;
};

// The settings file's name, relative to the current folder.
extern std::string SettingsFileName;

extern ThjsForm* hjsForm;
