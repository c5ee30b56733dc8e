#pragma once
// The environment settings dialog: the ten lines of kankyof.dat, and the
// price-file parameters of the company-name lookup.
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/updown.h"
#include "shared/pricefile.h"

#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;
class QRadioButton;
class QPushButton;
class QTabWidget;
class QLabel;
class QGroupBox;
class QCloseEvent;
namespace kankyo {
struct EnvChoices;
}

class TksForm : public platform::Form {
    Q_OBJECT
public:
    explicit TksForm(QWidget* parent = nullptr);
    void FormCreate() override;
    // Writes kankyof.dat; throws when it cannot be written.
    void FormClose();

    void tojiru_BtnClick();
    void sansyo_Btn1Click();
    void editer_sansyo_BtnClick();
    void msgtime_UDClick(platform::UpDown::Button button);
    void msgtime_UDMouseDown(Qt::MouseButton button);
    void msg_RBtnMouseUp();
    void nomsg_RBtnMouseUp();
    void kanrenzuke_RBtnMouseUp();
    void editer_settei_RBtnMouseUp();

    // What the company-name lookup reads at its click: the parameters, set
    // again from the source selected now, whether that is the Nifty source,
    // and the price folder as typed, not yet written.
    struct LookupSource {
        shared::PriceFileParams params;
        bool nifty = false;
        std::string dataDir;
    };
    LookupSource CurrentLookupSource();

    QTabWidget* PageControl1;
    QWidget* TabSheet1; // "使用データ設定"
    QWidget* TabSheet3; // "作業後ファイル表示"
    QWidget* TabSheet5; // "表示エディタ"
    QWidget* TabSheet2; // "メッセージ表示"
    QWidget* TabSheet4; // "その他"
    QPushButton* tojiru_Btn;

    QGroupBox* GroupBox1; // "使用するデータファイル"
    QRadioButton* kabboard_RBtn;
    QRadioButton* kabukatu_RBtn;
    QGroupBox* GroupBox4; // "データファイルの存在するフォルダ"
    QLineEdit* datadir_Edit;
    QPushButton* sansyo_Btn1;

    QGroupBox* GroupBox3; // "株価データファイルの表示"
    QRadioButton* dt_hyoji1_RBtn;
    QRadioButton* dt_hyoji2_RBtn;
    QRadioButton* dt_nohyoji_RBtn;
    QGroupBox* GroupBox5; // "持株チェック結果ファイルの表示"
    QRadioButton* ck_hyoji1_RBtn;
    QRadioButton* ck_hyoji2_RBtn;
    QRadioButton* ck_nohyoji_RBtn;

    QGroupBox* GroupBox8; // "株価データファイル、持株チェック結果ファイルを表示するエディタ"
    QRadioButton* kanrenzuke_RBtn;
    QRadioButton* editer_settei_RBtn;
    QLineEdit* editer_name_Edit;
    QPushButton* editer_sansyo_Btn;

    QGroupBox* GroupBox2; // "実行中のメッセージ表示"
    QRadioButton* msg_RBtn;
    QRadioButton* nomsg_RBtn;
    QLabel* Label1; // "終了時メッセージ表示時間"
    QLineEdit* msgtime_Edit;
    platform::UpDown* msgtime_UD;
    QLabel* Label2; // "秒"

    QGroupBox* GroupBox6; // "ファイルの自動削除"
    QLabel* Label3;       // "株価データファイル、持株チェック結果ファイルについて"
    QRadioButton* sakujyo_RBtn;
    QRadioButton* nosakujyo_RBtn;
    QGroupBox* GroupBox7; // "作業を行う条件"
    QRadioButton* jyoken_RBtn;
    QRadioButton* nojyoken_RBtn;

    // The one file-open dialog of both browse buttons: its title and file name.
    platform::OpenDialogRequest sansyo_ODlg;

protected:
    // Every close writes the file first; a failed write keeps the window open.
    void closeEvent(QCloseEvent* event) override;

private:
    // The six lookup parameters (FieldSep, FilePrefix, FileExt, FilePrefix2,
    // NameColumn, CodeColumn), set at creation and again at every lookup from
    // the data source selected then.
    void SetLookupParams();
    shared::PriceFileParams lookupParams_;

    static std::string StepClamped(const std::string& text, std::int16_t step, std::int16_t minimum,
                                   std::int16_t maximum);
    static std::string StepWrapped(const std::string& text, std::int16_t step, std::int16_t minimum,
                                   std::int16_t maximum);
    void UpdateMsgTimeEnabled();
    void UpdateEditorEnabled();

    void LoadSettings();
    void ShowChoices(const kankyo::EnvChoices& choices);
    kankyo::EnvChoices CurrentChoices() const;
    std::optional<std::string> Browse();
};

extern TksForm* ksForm;
