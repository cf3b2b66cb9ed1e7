#include "point.h"

#include <utility>

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTextDocument>
#include <QTextOption>

#include "scoring/event_table.h"
#include "ui/font_substitutions.h"
#include "ui/handler_dispatch.h"
#include "ui/label_sizing.h"
#include "ui/type_ahead_combo_box.h"
#include "ui_point.h"
#include "ui/window_icon.h"

namespace {

void SetFontPixelSize(QWidget& widget, int pixels) {
    QFont font = widget.font();
    font.setPixelSize(pixels);
    widget.setFont(font);
}

QString ToQString(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TForm1::TForm1(std::function<char16_t()> decimalSeparator, QWidget* parent)
    : QWidget(parent), decimalSeparator_(std::move(decimalSeparator)) {
    ui::InstallFontSubstitutions();

    Ui::TForm1 form;
    form.setupUi(this);
    Image1 = form.Image1;
    Image2 = form.Image2;
    Edit1 = form.Edit1;
    Edit2 = form.Edit2;
    Button1 = form.Button1;
    Edit3 = form.Edit3;
    Edit4 = form.Edit4;
    Edit5 = form.Edit5;
    Edit6 = form.Edit6;
    Label1 = form.Label1;
    Label2 = form.Label2;
    Label3 = form.Label3;
    Label4 = form.Label4;
    ComboBox1 = form.ComboBox1;
    ComboBox2 = form.ComboBox2;
    Memo1 = form.Memo1;
    Label5 = form.Label5;
    Label6 = form.Label6;
    Label7 = form.Label7;
    Label8 = form.Label8;
    Button2 = form.Button2;

    // The system colour of a button's light 3-D edge; the controls keep their own colours.
    setBackgroundRole(QPalette::Light);
    setWindowIcon(ui::ApplicationIcon());

    applyDesignedFontHeights();
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}) {
        ui::FitLabelToText(*label);
    }
    setUpResultsLog();
    setUpLists();
    connectHandlers();
}

// The stored definition can only hold whole point sizes; the designed heights are pixels.
void TForm1::applyDesignedFontHeights() {
    SetFontPixelSize(*this, 12);  // inherited by every control without a height of its own
    SetFontPixelSize(*Label1, 24);
    SetFontPixelSize(*Label8, 13);
}

void TForm1::setUpResultsLog() {
    // A plain text edit lays out each paragraph by its first strong letter and aligns it
    // left; the log reads right to left and right-aligned as a whole instead.
    QTextOption option = Memo1->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->document()->setDefaultTextOption(option);
}

void TForm1::setUpLists() {
    // The event list offers exactly the labels the choice rule looks up.
    for (const scoring::TEventEntry& event : scoring::EventTable) {
        ComboBox1->addItem(ToQString(event.label));
    }
    for (ui::TypeAheadComboBox* list : {ComboBox1, ComboBox2}) {
        list->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        list->showPrompt();
    }
}

void TForm1::connectHandlers() {
    connect(Button1, &QPushButton::clicked, this, [this] { ui::Dispatch([this] { Button1Click(); }); });
    connect(ComboBox1, &ui::TypeAheadComboBox::entryChosen, this,
            [this] { ui::Dispatch([this] { ComboBox1Select(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { ui::Dispatch([this] { Button2Click(); }); });
}

void TForm1::Button1Click() {
    // Calculate: filled in with the calculation and the results log.
}

void TForm1::ComboBox1Select() {
    // Event chosen: filled in with the base-time fields.
}

void TForm1::Button2Click() {
    // Save: filled in with the file of the results log.
}
