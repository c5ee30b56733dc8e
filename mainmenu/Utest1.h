#pragma once
// The monitoring-conditions editor: 30 watch-list slots, one shown at a time.
#include "mainmenu/watchentry.h"
#include "platform/application.h"
#include "platform/sharedtext.h"

#include <cstdint>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
class QLabel;
class QTabWidget;

class TForm1 : public platform::Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    void FormCreate() override;
    void FormDestroy() override;

    void tugi_BtnClick();
    void mae_BtnClick();
    void syuryo_BtnClick();
    void clear_BtnClick();
    void kaisya_BtnClick();
    void kingaku_RBtnMouseUp();
    void wariai_RBtnMouseUp();
    void kingaku_RBtnKeyUp();
    void wariai_RBtnKeyUp();

    std::string WatchFileName;
    // The lines as read or built, shared with the edits that show a slot's
    // fields: a long line is held once.
    std::vector<platform::SharedText> WatchList;
    std::int16_t CurIndex = 0;
    // The file existed but could not be read at creation: the list holds
    // unused slots, so "閉じる" asks before it replaces the file.
    bool WatchListUnread = false;

    QGroupBox* GroupBox6; // "監視ＮＯ"
    QLabel* Label1;       // "監視ＮＯ"
    QLineEdit* kansi_no_Edit;
    QPushButton* mae_Btn;
    QPushButton* tugi_Btn;
    QPushButton* syuryo_Btn;
    QPushButton* clear_Btn;

    QTabWidget* PageControl1;
    QWidget* TabSheet1; // the one page, without a caption

    QGroupBox* syoken_GBox;
    QLabel* Label2; // "証券コード"
    QLineEdit* syoken_no_Edit;
    QLabel* Label3; // "会社名"
    QLineEdit* kaisyamei_Edit;
    QPushButton* kaisya_Btn;

    QGroupBox* kakaku_GBox;
    QRadioButton* kingaku_RBtn;
    QRadioButton* wariai_RBtn;
    QGroupBox* kingaku_GBox;
    QLabel* Label4; // "上限価格"
    QLineEdit* jyogen_Edit;
    QLabel* Label5; // "円"
    QLabel* Label6; // "下限価格"
    QLineEdit* kagen_Edit;
    QLabel* Label7; // "円"
    QGroupBox* wariai_GBox;
    QLabel* Label8; // "基準価格"
    QLineEdit* kijyun_Edit;
    QLabel* Label9;  // "円"
    QLabel* Label10; // "基準価格の"
    QLineEdit* percent1_Edit;
    QLabel* Label11; // "％増の価格を上限価格とする"
    QLabel* Label12; // "基準価格の"
    QLineEdit* percent2_Edit;
    QLabel* Label13; // "％減の価格を下限価格とする"

    QGroupBox* kakakuhenka_GBox;
    QLabel* Label14; // "上限前日比"
    QLineEdit* jyosyo_Edit;
    QLabel* Label15; // "円"
    QLabel* Label16; // "下限前日比"
    QLineEdit* geraku_Edit;
    QLabel* Label17; // "円"

    QGroupBox* dekidaka_GBox;
    QLabel* Label18; // "上限出来高"
    QLineEdit* zouka_Edit;
    QLabel* Label19; // "千株"
    QLabel* Label20; // "下限出来高"
    QLineEdit* gensyo_Edit;
    QLabel* Label21; // "千株"

    QGroupBox* hanteitaisyo_GBox;
    QRadioButton* highlow_RBtn;
    QRadioButton* last_RBtn;

private:
    std::string BuildRecord();
    void ShowRecord();
    void ShowSlotNumber();
    void UpdatePriceModeEnabled();
    void ClearControls();
    void StoreShownSlot();
    std::string FindNewestPriceFile(const std::string& prefix, const std::string& extension);
    std::string LookupCompanyName(const std::string& fileName, const std::string& code, const std::string& separator,
                                  const std::string& quote, std::uint8_t codeColumn, std::uint8_t nameColumn);

    // The edits of fields 1 to 11, in field order.
    QLineEdit* fieldEdits_[mainmenu::WatchTextFields];
};

// The name of the first price file the lookup found, kept for the process.
extern std::string PriceFile1;

extern TForm1* Form1;
