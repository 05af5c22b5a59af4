/*
 * Builds the General tab: a column of report-type options, a date range, and four
 * search-and-choose frames. Only the frames the chosen type uses are shown. Typing in a frame's
 * search box refills its list from the database, and choosing a type reruns showFrames, which lays
 * out that type's frames in the order GeneralFrames gives. On Report, criteria reads the type,
 * checks the dates and requires a chosen item in every shown frame; GeneralReport then builds the
 * report from them. The frames live in frames_, keyed by GeneralFrame, and are shared by the
 * constructor, showFrames, search and criteria.
 */
#include "distribution/general_tab.h"

#include "platform/kit/list_search.h"
#include "platform/kit/tab_parts.h"
#include "platform/key_filters.h"
#include "platform/list_fill.h"
#include "platform/messages.h"
#include "platform/controls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quilla::distribution {

// The distribution windows are built of the window kit.
using namespace platform::kit;

namespace {

using Type = GeneralReportType;

// A list that only chooses: typed characters do nothing (the search box above finds).
int NoTyping(int) { return 0; }

} // namespace

GeneralTab::GeneralTab(platform::WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* typeBox = new QGroupBox(QStringLiteral("Report Type"), this);
    auto* typeColumn = new QVBoxLayout(typeBox);
    // Pairs each type with its option's object name and caption, and the options are added in this
    // order. Option's last argument is true only for AreaCashLedger, and type() also falls back to
    // it, so the tab opens on its frames either way.
    const QList<std::tuple<Type, const char*, const char*>> all{
        {Type::AreaCashLedger, "Option18", "Area Cash Ledger"},
        {Type::AreaCompanyStatement, "Option19", "Area/Company Sales Statement"},
        {Type::CompanyStatement, "Option20", "Company Sales Statement"},
        {Type::CustomerCashLedger, "Option21", "Customer Cash Ledger"},
        {Type::CustomerStatement, "Option22", "Customer Sales Statement"},
        {Type::DailySales, "Option23", "Daily Sales Reports"},
        {Type::SalesmanCashLedger, "Option27", "Salesman Cash Ledger"},
        {Type::SalesmanStatement, "Option28", "Salesman Sales Statement"}};
    for (const auto& [type, name, caption] : all) {
        QRadioButton* o = Option(name, QLatin1String(caption), typeBox, type == Type::AreaCashLedger);
        types.insert(type, o);
        typeColumn->addWidget(o);
        if (type == Type::DailySales) {
            // The daily list's own choice, indented under it and usable only with it.
            auto* sub = new QWidget(typeBox);
            auto* subRow = new QHBoxLayout(sub);
            subRow->setContentsMargins(24, 0, 0, 0);
            Option24 = Option("Option24", QStringLiteral("Sale"), sub, true);
            Option25 = Option("Option25", QStringLiteral("Return"), sub);
            Option26 = Option("Option26", QStringLiteral("Expenses"), sub);
            for (QRadioButton* s : {Option24, Option25, Option26})
                subRow->addWidget(s);
            platform::OneChoice({Option24, Option25, Option26});
            subRow->addStretch(1);
            typeColumn->addWidget(sub);
            // The sub-options start disabled because the tab opens on another type. From then on
            // they follow the Daily Sales option's checked state.
            sub->setEnabled(false);
            connect(o, &QRadioButton::toggled, sub, &QWidget::setEnabled);
        }
        // toggled fires both for the option being left and for the one chosen. Acting only on the
        // one turned on runs showFrames once per change.
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showFrames();
        });
    }
    QList<QAbstractButton*> typeOptions;
    for (QRadioButton* o : std::as_const(types))
        typeOptions << o;
    platform::OneChoice(typeOptions);
    typeColumn->addStretch(1);
    top->addWidget(typeBox);

    frameColumn_ = new QVBoxLayout;
    top->addLayout(frameColumn_);
    auto* dateBox = new QGroupBox(QStringLiteral("Date"), this);
    auto* dateRow = new QHBoxLayout(dateBox);
    DTG1 = DatePicker("DTG1", dateBox, true);
    DTG2 = DatePicker("DTG2", dateBox, false);
    dateRow->addWidget(new QLabel(QStringLiteral("From:"), dateBox));
    dateRow->addWidget(DTG1);
    dateRow->addWidget(new QLabel(QStringLiteral("To:"), dateBox));
    dateRow->addWidget(DTG2);
    dateRow->addStretch(1);
    frameColumn_->addWidget(dateBox);
    // The frames stand in room for as many as a type shows, so that "Report" and "Close"
    // below them keep their place whichever type is chosen.
    auto* framesRoom = new QWidget(this);
    framesRoom->setObjectName(QStringLiteral("framesRoom"));
    frameRoom_ = new QVBoxLayout(framesRoom);
    frameRoom_->setContentsMargins(0, 0, 0, 0);
    // frameRoom_ starts with a single stretch. showFrames inserts the chosen frames before it, so
    // they sit at the top of the room and the stretch takes the rest.
    frameRoom_->addStretch(1);
    frameColumn_->addWidget(framesRoom);

    // Builds one frame, stores it in frames_ under which, and returns a reference into the map so
    // the caller can read its widgets. The search lambda looks the frame up by key at each
    // keystroke instead of holding the reference.
    auto makeFrame = [this](GeneralFrame which, const char* title, const char* searchName, const char* listName,
                            const char* statement, const char* what) -> Frame& {
        auto* box = new QGroupBox(QLatin1String(title), this);
        auto* row = new QHBoxLayout(box);
        row->addWidget(new QLabel(QStringLiteral("Search"), box));
        QLineEdit* search = Edit(searchName, box);
        search->setMaximumWidth(160);
        row->addWidget(search);
        auto* list = new CodedList(box);
        list->setObjectName(QLatin1String(listName));
        list->setMinimumContentsLength(36);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->installEventFilter(new platform::KeyFilter(NoTyping, list));
        row->addWidget(list, 1);
        frames_.insert(which, Frame{box, search, list, QLatin1String(statement), QLatin1String(what)});
        Frame& f = frames_[which];
        connect(search, &QLineEdit::textChanged, this, [this, which](const QString& text) { this->search(frames_[which], text); });
        return f;
    };
    // Searches match the start of the name in any case; the pattern escapes with '!'.
    const Frame& company = makeFrame(GeneralFrame::Company, "Company", "Text10", "Combo12",
                                     "SELECT ID, Name FROM Company WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY Name",
                                     "a company");
    const Frame& area = makeFrame(GeneralFrame::Area, "Area", "Text11", "Combo13",
                                  "SELECT AID, Name FROM Area WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY Name", "an area");
    const Frame& customer = makeFrame(GeneralFrame::Customer, "Customer", "Text12", "Combo14",
                                      "SELECT CID, Name FROM Customer WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY Name",
                                      "a customer");
    const Frame& salesman = makeFrame(GeneralFrame::Salesman, "Salesman", "Text13", "Combo15",
                                      "SELECT SMID, Name FROM Salesman WHERE lower(Name) LIKE ? ESCAPE '!' ORDER BY Name",
                                      "a salesman");
    Text10 = company.search;
    Combo12 = company.list;
    Text11 = area.search;
    Combo13 = area.list;
    Text12 = customer.search;
    Combo14 = customer.list;
    Text13 = salesman.search;
    Combo15 = salesman.list;

    int most = 0;
    for (GeneralReportType t : {GeneralReportType::AreaCashLedger, GeneralReportType::AreaCompanyStatement,
                                GeneralReportType::CompanyStatement, GeneralReportType::CustomerCashLedger,
                                GeneralReportType::CustomerStatement, GeneralReportType::DailySales,
                                GeneralReportType::SalesmanCashLedger, GeneralReportType::SalesmanStatement})
        most = std::max(most, int(GeneralFrames(t).size()));
    // Sizes the room for the type with the most frames. Every type is asked; AreaCompanyStatement
    // gives 2, so the height is two frame heights plus one spacing. The company frame's height
    // stands for every frame's.
    framesRoom->setMinimumHeight(most * company.box->sizeHint().height() + (most - 1) * frameRoom_->spacing());

    auto* buttons = new QHBoxLayout;
    LaVolpeButton9 = Button("LaVolpeButton9", QStringLiteral("Report"), this);
    LaVolpeButton1 = Button("LaVolpeButton1", QStringLiteral("Close"), this);
    buttons->addWidget(LaVolpeButton9);
    buttons->addWidget(LaVolpeButton1);
    buttons->addStretch(1);
    frameColumn_->addLayout(buttons);
    frameColumn_->addStretch(1);
    top->addStretch(1);
    layout->addStretch(1);

    connect(LaVolpeButton9, &QPushButton::clicked, this, [this] { report(); });
    // Lays out the frames of the type the tab opens on before the tab is first shown.
    showFrames();
}

// The constructor inserts all four frames, so this lookup finds an existing entry for every
// GeneralFrame value.
GeneralTab::Frame& GeneralTab::frame(GeneralFrame which) { return frames_[which]; }

void GeneralTab::showFrames() {
    // The chosen type's frames come first under "Date", in its order; the rest are hidden.
    for (Frame& f : frames_) {
        // Each box is hidden and taken out of the room first. A frame kept from the previous type
        // is then re-inserted at its new position instead of staying where it was.
        f.box->hide();
        frameRoom_->removeWidget(f.box);
    }
    int at = 0;
    for (GeneralFrame which : GeneralFrames(type())) {
        Frame& f = frame(which);
        // Inserting at 0, 1 and so on keeps the type's order and keeps the frames above the room's
        // trailing stretch.
        frameRoom_->insertWidget(at++, f.box);
        f.box->show();
    }
}

void GeneralTab::search(const Frame& f, const QString& text) {
    // Without a connection, typing only changes the search box; the list keeps the entries it had.
    if (!host_.session().connected())
        return;
    try {
        // StartsWithPattern turns the typed text into the one value bound to the statement's
        // single placeholder. The list is refilled with the id and name rows that come back.
        platform::FillList(host_.session().db(), f.statement, {StartsWithPattern(text)}, f.list, true);
    } catch (const data::DatabaseError& e) {
        // A database failure is shown to the user under the title Search instead of leaving the
        // textChanged slot as an exception.
        platform::Messages::error(e.reason(), QStringLiteral("Search"));
    }
}

// Walks types in key order and returns the type of the first checked option. With none checked, it
// falls back to AreaCashLedger.
GeneralReportType GeneralTab::type() const {
    for (auto it = types.cbegin(); it != types.cend(); ++it)
        if (it.value()->isChecked())
            return it.key();
    return Type::AreaCashLedger;
}

std::optional<GeneralCriteria> GeneralTab::criteria() {
    GeneralCriteria c;
    c.type = type();
    c.from = DTG1->date();
    c.to = DTG2->date();
    // A reversed range is refused before any frame is checked, and focus goes to the start date.
    // Equal dates pass, giving a one-day period.
    if (c.from > c.to) {
        platform::Messages::error(QStringLiteral("Enter Correct date Range Please"), QStringLiteral("Date"));
        DTG1->setFocus();
        return std::nullopt;
    }
    // The daily kind is read whatever the type, and is Sale when neither Return nor Expenses is
    // checked. Only dailyList uses it.
    c.daily = Option25->isChecked() ? DailyKind::Return : Option26->isChecked() ? DailyKind::Expenses : DailyKind::Sale;
    // Frames are checked in the type's order, and the first one without a choice ends the loop, so
    // the user is told of one missing item at a time. Frames the type does not use keep an empty
    // Choice.
    for (GeneralFrame which : GeneralFrames(c.type)) {
        Frame& f = frame(which);
        const QString title = f.box->title();
        // An empty list (a search that found nothing) or no item chosen is told, not run.
        const auto chosen = ChosenEntry(
            f.list, QStringLiteral("Choose %1 from the list (the search found none, or none is chosen).").arg(f.what), title);
        if (!chosen)
            return std::nullopt;
        // The chosen entry's id and text become the Choice that the statements bind and the
        // headings show.
        const Choice choice{chosen->first, chosen->second};
        switch (which) {
        case GeneralFrame::Area:
            c.area = choice;
            break;
        case GeneralFrame::Company:
            c.company = choice;
            break;
        case GeneralFrame::Customer:
            c.customer = choice;
            break;
        case GeneralFrame::Salesman:
            c.salesman = choice;
            break;
        }
    }
    return c;
}

void GeneralTab::report() {
    if (!host_.session().connected())
        return;
    // Nothing happens without a connection, or when criteria has already told the user what is
    // wrong. The printing date is the day the report is made.
    if (const auto c = criteria())
        ShowReport(host_, [&] { return GeneralReport(*c, QDate::currentDate()); });
}

} // namespace quilla::distribution
