/*
 * Runs the client and transaction searches and shows their rows in one grid. SetupSearchBy stores
 * the kind in m_kind, and the layout, queries, headings, sorting and double click all branch on
 * it. Client queries go through fillGrid and a Recordset, transaction queries through
 * fillTransGrid and a QueryGridFeed; when there are rows, both go on to SetSearchGrid, which
 * titles and sizes the columns by number. The radio buttons set m_searchActive, which takes effect
 * with the next client query. A double click hands the ClientID from a hidden column to the parent
 * form, so field order, column numbers and headings must change together.
 */
#include "clients/frmSearch.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "core/GridColumnWidths.h"
#include "core/GridHelpers.h"
#include "core/GridPictures.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/DateText.h"
#include "platform/FlexGrid.h"
#include "platform/KeyPreview.h"
#include "platform/OneLineBox.h"
#include "platform/Recordset.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"
#include "platform/VbNumeric.h"
#include "services/ClientSelection.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

namespace {

// The field order is fixed by the grid: column 0 holds the row numbers, so the first field lands
// in column 1 and ClientID, the thirteenth, in column 13, which is ClientIdColumn. A field put in
// before it shifts that constant and the numbers in SetSearchGrid.
const QString ClientBase = QStringLiteral(
    "Select FileNo, FName, Attorney, CaseDetail, AddressLine1, AddressLine2, AddressLine3, City, State, ZipCode, "
    "Phone, Active, ClientID From Client");
// The transaction search's columns; its rows are read as they come into view.
const QStringList TransColumns = {
    QStringLiteral("FileNo"), QStringLiteral("cName"), QStringLiteral("TransDate"), QStringLiteral("ChkNo"),
    QStringLiteral("Details"), QStringLiteral("Debit"), QStringLiteral("Deposit"),
    QStringLiteral("(Select Active from Client Where Client.ClientID = Trans.ClientID) as Active")};
// The order the rows come in from the table and from the date index.
const QString TableOrder = QStringLiteral("Trans.rowid");
// Used when Find searches for a day. The rowid at the end settles the order of rows that share
// both date and client.
const QString DateIndexOrder = QStringLiteral("TransDate, ClientID, Trans.rowid");
// The client filter: the tail of every client query, with the Active value bound.
const QString ClientFilter = QStringLiteral(" Active = ? Order by FileNo");
// Columns a Find looks into.
const QStringList ClientFindColumns = {
    QStringLiteral("FileNo"),       QStringLiteral("FName"),        QStringLiteral("Attorney"),
    QStringLiteral("City"),         QStringLiteral("State"),        QStringLiteral("CaseDetail"),
    QStringLiteral("AddressLine1"), QStringLiteral("AddressLine2"), QStringLiteral("AddressLine3"),
    QStringLiteral("ZipCode"),      QStringLiteral("Phone")};
const QStringList TransFindColumns = {QStringLiteral("ChkNo"), QStringLiteral("Details"), QStringLiteral("FileNo"),
                                      QStringLiteral("cName")};

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

// "(c1 Like ? OR c2 Like ? ...)" and one "%text%" for every column.
QString containsCondition(const QStringList& columns, const QString& text, QVariantList& params)
{
    // Placeholders and values grow in step, so the values must be bound in the order of the
    // columns. Searching ChkNo and Details for "ab" gives "(ChkNo Like ? OR Details Like ?)" and
    // adds "%ab%" to params twice. Values for later parts of the statement have to be appended
    // after this call.
    QStringList parts;
    for (const QString& c : columns) {
        parts << c + QStringLiteral(" Like ?");
        params << QStringLiteral("%") + text + QStringLiteral("%");
    }
    // The brackets are needed because FetchData joins the Active filter on with "and", which binds
    // tighter than OR: without them the filter would apply to the last column alone.
    return QStringLiteral("(") + parts.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

} // namespace

frmSearch::frmSearch(QWidget* parent) : SearchApi(parent)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search Record"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    m_tblClient = new QToolBar(this);
    m_tblClient->setObjectName(QStringLiteral("tblClient"));
    m_tblClient->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_tblClient->setMovable(false);
    m_close = m_tblClient->addAction(StandardIcon::get(QStyle::SP_DialogCloseButton), QStringLiteral("&Close"));
    m_close->setObjectName(QStringLiteral("Close"));
    connect(m_close, &QAction::triggered, this, [this] { tblClient_ButtonClick(QStringLiteral("Close")); });
    // The empty widget takes up the free width and so pushes the message to the right end of the
    // toolbar.
    auto* spacer = new QWidget(m_tblClient);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_tblClient->addWidget(spacer);
    m_lblMessage = new QLabel(QStringLiteral("Select the 'Search By' Item and type the String to Search Box"),
                              m_tblClient);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_tblClient->addWidget(m_lblMessage);
    m_tblClient->setGeometry(0, 0, Twips::toPixels(10140), Twips::toPixels(570));

    auto* picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::HLine);
    picture1->setFrameShadow(QFrame::Sunken);
    picture1->setGeometry(twipsRect(90, 600, 9945, 75));

    m_fraActive = new QGroupBox(this);
    m_fraActive->setObjectName(QStringLiteral("fraActive"));
    m_fraActive->setGeometry(twipsRect(90, 690, 9960, 555));
    m_opnSearch[0] = new QRadioButton(QStringLiteral("Search Active"), m_fraActive);
    m_opnSearch[1] = new QRadioButton(QStringLiteral("Search Archive"), m_fraActive);
    for (int i = 0; i < 2; ++i) {
        m_opnSearch[i]->setObjectName(QStringLiteral("opnSearch(%1)").arg(i));
        m_opnSearch[i]->move(Twips::toPixels(i == 0 ? 135 : 1755), Twips::toPixels(240));
        m_opnSearch[i]->adjustSize();
        // Chosen by the mouse, the keyboard or an accessibility action alike.
        connect(m_opnSearch[i], &QRadioButton::toggled, this, [this, i](bool chosen) {
            // A change of choice emits toggled twice, once for the button switched off and once
            // for the one switched on; only the latter counts.
            if (chosen)
                opnSearch_Click(i);
        });
    }
    // The signal is already connected, so this runs opnSearch_Click(0) and makes active clients
    // the starting choice. No query follows from it.
    m_opnSearch[0]->setChecked(true);

    m_fraCriteria = new QGroupBox(this);
    m_fraCriteria->setObjectName(QStringLiteral("fraCriteria"));
    m_fraCriteria->setGeometry(twipsRect(90, 1260, 9960, 630));
    m_lblData = new QLabel(QStringLiteral("Search"), m_fraCriteria);
    m_lblData->setObjectName(QStringLiteral("lblData"));
    m_lblData->setGeometry(twipsRect(90, 210, 700, 255));
    m_txtData = new QLineEdit(m_fraCriteria);
    m_txtData->setObjectName(QStringLiteral("txtData"));
    m_txtData->setGeometry(twipsRect(810, 180, 2850, 315));
    m_lblData->setBuddy(m_txtData);
    m_cmdFind = new QPushButton(QStringLiteral("&Find"), m_fraCriteria);
    m_cmdFind->setObjectName(QStringLiteral("cmdFind"));
    m_cmdFind->setGeometry(twipsRect(3780, 180, 1215, 315));
    m_cmdFind->setDefault(true);
    // The box starts empty, so there is nothing to find yet; txtData_Change turns the button on
    // and off from here.
    m_cmdFind->setEnabled(false);
    m_cmdShowAll = new QPushButton(QStringLiteral("&Show All"), m_fraCriteria);
    m_cmdShowAll->setObjectName(QStringLiteral("cmdShowAll"));
    m_cmdShowAll->setGeometry(twipsRect(5100, 180, 1215, 315));
    // An auto-default button would become the default one while it has the focus. Switched off
    // here, it leaves that role with Find.
    m_cmdShowAll->setAutoDefault(false);
    m_label1 = new QLabel(QStringLiteral("Search By"), m_fraCriteria);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(twipsRect(6420, 210, 960, 255));
    m_cboSerchBy = new QComboBox(m_fraCriteria);
    m_cboSerchBy->setObjectName(QStringLiteral("cboSerchBy"));
    m_cboSerchBy->setGeometry(twipsRect(7380, 180, 2565, 315));
    m_label1->setBuddy(m_cboSerchBy);

    m_fraGrid = new QGroupBox(this);
    m_fraGrid->setObjectName(QStringLiteral("fraGrid"));
    m_fraGrid->setGeometry(twipsRect(90, 1875, 9960, 4710));
    m_dbSearch = new FlexGrid(m_fraGrid);
    m_dbSearch->setObjectName(QStringLiteral("dbSearch"));
    m_dbSearch->setGeometry(twipsRect(120, 240, 9690, 4380));
    m_dbSearch->setSelectionModeCode(FlexGrid::SelectionByRow);
    for (int i = 0; i < 2; ++i) {
        m_picSort[i] = new QLabel(m_fraGrid);
        m_picSort[i]->setObjectName(QStringLiteral("picSort(%1)").arg(i));
        // Index 0 is the arrow that dbSearch_MouseUp shows for an ascending sort, index 1 the one
        // for a descending sort.
        m_picSort[i]->setPixmap(GridPictures::sortArrow(i == 0, QSize(7, 5), QPoint(6, 4)));
        m_picSort[i]->setFixedSize(7, 5);
        // The arrow lies over a heading, so a click on it has to reach the grid below for the
        // column to be sorted again.
        m_picSort[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    setTabOrder(m_txtData, m_cmdFind);
    setTabOrder(m_cmdFind, m_cmdShowAll);
    setTabOrder(m_cmdShowAll, m_cboSerchBy);
    setTabOrder(m_cboSerchBy, m_dbSearch);
    m_txtData->setFocus();

    connect(m_cmdFind, &QPushButton::clicked, this, &frmSearch::cmdFind_Click);
    connect(m_cmdShowAll, &QPushButton::clicked, this, &frmSearch::cmdShowAll_Click);
    connect(m_txtData, &QLineEdit::textChanged, this, &frmSearch::txtData_Change);
    connect(m_dbSearch, &FlexGrid::MouseUp, this, &frmSearch::dbSearch_MouseUp);
    connect(m_dbSearch, &FlexGrid::DblClick, this, &frmSearch::dbSearch_DblClick);
    // An arrow stays over its heading only while the columns stand still.
    connect(m_dbSearch->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { hideSortArrows(); });
    // A long list grows after its first screen, and a sort may put its
    // largest row numbers on top: the numbers are shown whole at any count.
    connect(m_dbSearch->verticalHeader(), &QHeaderView::sectionCountChanged, this, [this] { fitRowNumbers(); });

    // The window sees keys first: Alt+C closes; Esc closes with any
    // modifiers but exactly Alt (eventFilter).
    m_keys = new KeyPreview(this);
    m_keys->addAltKey(Qt::Key_C, [this] { tblClient_ButtonClick(QStringLiteral("Close")); });
    // Installed on the application, the filter sees the events of every widget in the program, so
    // eventFilter has to check that a key belongs to this window. Qt drops the filter when the
    // window is destroyed.
    qApp->installEventFilter(this);

    setFixedSize(Twips::toPixels(10140), Twips::toPixels(6675));
    // Form_Load uses the grid and the arrow labels, so it can run only after they have been
    // created.
    Form_Load();
    OneLineBox::keepAll(this);
}

frmSearch::~frmSearch() = default;

void frmSearch::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fSearch.Form_Load Line Number:"));
    m_searchActive = true;
    trap.step(10, [&] { m_dbSearch->setFocusRect(FlexGrid::FocusRectNone); });
    trap.step(20, [&] { hideSortArrows(); });
}

void frmSearch::SetupSearchBy(long Owner)
{
    ErrorTrap trap(QStringLiteral("fSearch.SetupSearch Line Number:"), QStringLiteral("Owner=") + QString::number(Owner));
    // Set before anything else, because isClientSearch reads it, here and in every later handler.
    m_kind = Owner;
    QString table;
    if (isClientSearch()) {
        table = QStringLiteral("Client");
        trap.step(10, [&] { m_fraActive->show(); });
        setWindowTitle(QStringLiteral("Search Client Information"));
    } else {
        table = QStringLiteral("Trans");
        trap.step(20, [&] { m_fraActive->hide(); });
        setWindowTitle(QStringLiteral("Search into Transactions"));
        ArrangeTransLayout();
    }
    m_cboSerchBy->clear();
    std::vector<QVariantList> rows;
    // If the query fails, rows stays empty and the box simply has no entries; the window can still
    // be used.
    trap.step(30, [&] {
        rows = Module1::Db()
                   .query(QStringLiteral("Select DisplayColumn from Search Where TableName = ? order By DisplayColumn"),
                          {table})
                   .fetchAll();
    });
    for (const QVariantList& row : rows) {
        // A null name gets no entry in the box, but the rows after it are still added.
        if (row.value(0).isNull()) {
            // As the program has always done: logged without a box.
            trap.report(40, 94, ErrorTrap::vbDescription(94));
            continue;
        }
        m_cboSerchBy->addItem(row.value(0).toString());
    }
    if (m_cboSerchBy->count() > 0)
        m_cboSerchBy->setCurrentIndex(0);
}

void frmSearch::ArrangeTransLayout()
{
    // Closes the gap left by the Active/Archive frame. Each step uses the result of the one
    // before, so the order matters. In twips: the criteria frame moves from 1260 up to 690, the
    // grid frame follows to 690 + 630 = 1320 and grows to 6675 - 1320 - 100 = 5255, and the grid
    // inside becomes 5255 - 450 = 4805 high. The constructor has already fixed the window's size,
    // so height() can be relied on before the window is shown.
    ErrorTrap::ignore([&] { m_fraCriteria->move(m_fraCriteria->x(), m_fraActive->y()); });
    ErrorTrap::ignore([&] { m_fraGrid->move(m_fraGrid->x(), m_fraCriteria->y() + m_fraCriteria->height()); });
    ErrorTrap::ignore([&] { m_fraActive->hide(); });
    ErrorTrap::ignore([&] {
        m_fraGrid->resize(m_fraGrid->width(), height() - m_fraGrid->y() - Twips::toPixels(100));
    });
    ErrorTrap::ignore([&] {
        m_dbSearch->resize(m_dbSearch->width(), m_fraGrid->height() - Twips::toPixels(450));
    });
}

void frmSearch::PressShowAll()
{
    // Goes through the button, so an opener gets exactly what a user's click does, by way of
    // cmdShowAll_Click.
    m_cmdShowAll->click();
}

void frmSearch::setParentForm(QWidget* ParentForm)
{
    // Held in a QPointer, which turns null when the form is destroyed; dbSearch_DblClick then
    // finds no workspace and does nothing.
    m_ParentForm = ParentForm;
}

// --- Show All and Find ----------------------------------------------------------------

bool frmSearch::fillGrid(const QString& sql, const QVariantList& params, const QString& source)
{
    ErrorTrap trap(source);
    Recordset rs;
    // The query runs before the grid is touched, so a failure here leaves the former rows,
    // headings and redraw state as they were.
    if (!trap.step(10, [&] { rs = Module1::Db().query(sql, params); }))
        return false; // the grid keeps what it showed
    // Asked before the recordset is handed over for filling. Without rows SetSearchGrid is skipped
    // and the raw field names stay as headings.
    const bool rows = trap.value(20, [&] { return !rs.eof(); }, false);
    trap.step(30, [&] { m_dbSearch->setRedraw(false); });
    // Archived clients' rows are red, after Show All and Find alike.
    trap.step(40, [&] {
        Module1::PopulateFlexGrid(*m_dbSearch, rs, false, true, QPixmap(), Module1::Options.DateFormat);
    });
    if (rows)
        trap.step(50, [&] { SetSearchGrid(); });
    // Each step is trapped on its own, so drawing is switched on again even when filling or
    // titling the grid has failed.
    trap.step(60, [&] { m_dbSearch->setRedraw(true); });
    return true;
}

bool frmSearch::fillTransGrid(const QString& where, const QVariantList& params, const QString& order,
                              const QString& source)
{
    ErrorTrap trap(source);
    std::unique_ptr<QueryGridFeed> feed;
    // Building the feed comes first for the same reason as the query in fillGrid: when it fails,
    // nothing in the grid has changed yet.
    if (!trap.step(10, [&] {
            feed = std::make_unique<QueryGridFeed>(Module1::Db(),
                                                   QueryGridFeed::Query{QStringLiteral("Trans"), TransColumns, where,
                                                                        params, order},
                                                   true, Module1::Options.DateFormat);
        }))
        return false; // the grid keeps what it showed
    trap.step(30, [&] { m_dbSearch->setRedraw(false); });
    // Archived clients' rows are red, after Show All and Find alike.
    const bool rows = trap.value(40, [&] { return Module1::ShowQueryInGrid(*m_dbSearch, std::move(feed)); }, false);
    if (rows)
        trap.step(50, [&] { SetSearchGrid(); });
    trap.step(60, [&] { m_dbSearch->setRedraw(true); });
    return true;
}

void frmSearch::applyFilterColour()
{
    // Colours the grid as a whole from the current m_searchActive, so it belongs directly after
    // the query that was bound to the same value.
    m_dbSearch->setForeColor(FlexGrid::fromOleColor(m_searchActive ? Module1::ColorBlack : Module1::ColorRed));
}

void frmSearch::cmdShowAll_Click()
{
    ErrorTrap trap(QStringLiteral("fSearch.ShowAll_Click Line Number:"));
    // Clearing the box emits textChanged when there was text in it, and txtData_Change then
    // disables Find.
    trap.step(10, [&] { m_txtData->clear(); });
    if (isClientSearch()) {
        // ClientFilter begins with its own condition, so it can follow "Where" directly here and
        // "and" in FetchData. Its single placeholder takes m_searchActive.
        fillGrid(ClientBase + QStringLiteral(" Where ") + ClientFilter, {m_searchActive},
                 QStringLiteral("fSearch.ShowAll_Click Line Number:"));
        trap.step(20, [&] { applyFilterColour(); });
    } else {
        // An empty condition with no values lists every transaction.
        fillTransGrid(QString(), {}, TableOrder, QStringLiteral("fSearch.ShowAll_Click Line Number:"));
    }
}

void frmSearch::cmdFind_Click()
{
    ErrorTrap trap(QStringLiteral("fSearch.cmdFind_Click Line Number:"));
    trap.step(10, [&] { FetchData(); });
}

void frmSearch::FetchData()
{
    // The text exactly as typed, blanks around it included.
    const QString t = m_txtData->text();
    const QString source = QStringLiteral("fSearch.FetchData Line Number:");
    QVariantList params;
    if (isClientSearch()) {
        // containsCondition appends its eleven texts to params while this statement is built.
        // m_searchActive must therefore be added afterwards, as the twelfth value, to match the
        // last placeholder.
        const QString sql = ClientBase + QStringLiteral(" Where ") + containsCondition(ClientFindColumns, t, params)
            + QStringLiteral(" and ") + ClientFilter;
        params << m_searchActive;
        fillGrid(sql, params, source);
        applyFilterColour();
        return;
    }
    // The date reading is tried first and excludes the other: a text that reads as a day is not
    // looked for in the check number, details, file number or name. The client search has returned
    // by now and never tries a date.
    const QDate day = DateText::readAsDate(t, Module1::Options.DateFormat);
    if (day.isValid()) {
        // The whole day, whatever time a row may carry.
        params << day << day.addDays(1);
        // The upper bound is left out of the range. For 31 January the values are 31 January and 1
        // February, so a row of 31 January at 14:30 is found and one of 1 February at midnight is
        // not.
        fillTransGrid(QStringLiteral("TransDate >= ? AND TransDate < ?"), params, DateIndexOrder, source);
    } else {
        const QString where = containsCondition(TransFindColumns, t, params);
        fillTransGrid(where, params, TableOrder, source);
    }
}

void frmSearch::SetSearchGrid()
{
    ErrorTrap trap(QStringLiteral("fSearch.SetSearchGrid Line Number:"));
    FlexGrid& g = *m_dbSearch;
    // Called only when there are rows. Columns not named here keep the field name as heading, such
    // as Attorney in column 3 or City in column 8.
    if (isClientSearch()) {
        trap.step(10, [&] {
            g.setTextMatrix(0, 1, QStringLiteral("File No"));
            g.setTextMatrix(0, 2, QStringLiteral("Client Name"));
            g.setTextMatrix(0, 4, QStringLiteral("Information"));
            g.setTextMatrix(0, 5, QStringLiteral("Street Line 1"));
            g.setTextMatrix(0, 6, QStringLiteral("Street Line 2"));
            g.setTextMatrix(0, 7, QStringLiteral("Street Line 3"));
        });
        trap.step(20, [&] {
            // Entry c - 1 belongs to column c, as column 0 is left to fitRowNumbers. The last
            // width, 0, hides the ClientID while dbSearch_DblClick can still read its text.
            const int widths[] = {2200, 2600, 2000, 3000, 2000, 2000, 2000, 1550, 1000, 1000, 1550, 1000, 0};
            for (int c = 1; c <= 13; ++c)
                g.setColWidth(c, widths[c - 1]);
        });
    } else {
        // dbSearch_MouseUp picks the sort by these heading texts: "Date", "Check No" and "Credit"
        // have to match its lists once put in capitals. Debit in column 6 matches by its field
        // name. A heading renamed only here would be sorted as text.
        trap.step(30, [&] {
            g.setTextMatrix(0, 1, QStringLiteral("File No"));
            g.setTextMatrix(0, 2, QStringLiteral("Client Name"));
            g.setTextMatrix(0, 3, QStringLiteral("Date"));
            g.setTextMatrix(0, 4, QStringLiteral("Check No"));
            g.setTextMatrix(0, 7, QStringLiteral("Credit"));
        });
        trap.step(40, [&] {
            g.setFixedAlignment(3, FlexGrid::AlignRightCenter);
            const int widths[] = {1600, 1800, 1200, 900, 1800, 1000, 1000};
            for (int c = 1; c <= 7; ++c)
                g.setColWidth(c, widths[c - 1]);
            g.setFixedAlignment(6, FlexGrid::AlignRightCenter);
            g.setFixedAlignment(7, FlexGrid::AlignRightCenter);
            // Column 8 carries Active, which stays in the grid but out of sight.
            g.setColWidth(8, 0);
        });
    }
}

void frmSearch::fitRowNumbers()
{
    FlexGrid& g = *m_dbSearch;
    // The count can also change while the grid has no number column or no columns at all; then
    // there is nothing to fit.
    if (g.fixedCols() < 1 || g.cols() < 1)
        return;
    // With one heading row, 1201 rows give 1200 as the largest number, and its text is what gets
    // measured. An empty grid is measured as if it had one row.
    const int largest = std::max(1, g.rows() - g.fixedRows());
    const int width = std::max(300, GridColumnWidths::forText(g, QString::number(largest)));
    if (g.colWidth(0) != width)
        g.setColWidth(0, width);
}

void frmSearch::opnSearch_Click(int index)
{
    // Nothing is queried: the grid changes with the next Show All or Find.
    m_searchActive = index == 0;
}

void frmSearch::txtData_Change()
{
    // Blanks alone do not enable Find. The trimming serves this test only: for " ab" the button is
    // on and FetchData searches with the leading blank.
    ErrorTrap::ignore([&] { m_cmdFind->setEnabled(!m_txtData->text().trimmed().isEmpty()); });
}

// --- heading sort -------------------------------------------------------------------------

void frmSearch::hideSortArrows()
{
    for (QLabel* arrow : m_picSort)
        arrow->hide();
}

void frmSearch::dbSearch_MouseUp(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    ErrorTrap trap(QStringLiteral("fSearch.dbSearch_MouseUp Line Number:"));
    FlexGrid& g = *m_dbSearch;
    trap.step(10, [&] { hideSortArrows(); });
    // Only the heading row sorts. A click further down has still hidden the arrow of the last
    // sort.
    if (trap.test(20, [&] { return y >= g.rowHeight(0); }))
        return;
    // The heading is read from the grid's current column, so a click above the row numbers has to
    // make column 0 current first.
    trap.step(30, [&] {
        if (x < g.colWidth(0))
            g.setCol(0);
    });
    const QString heading = trap.value(40, [&] { return g.textMatrix(0, g.col()).toUpper(); }, QString());
    // The heading is compared in capitals, so "Credit" arrives as "CREDIT" and sorts as a number.
    // The client search skips the lists and treats every column as text.
    const Module1::HeadingSortKind kind =
        isClientSearch() ? Module1::HeadingSortKind::Text
                         : Module1::ClassifyHeading(heading, {QStringLiteral("DATE")},
                                                    {QStringLiteral("DEBIT"), QStringLiteral("CREDIT"),
                                                     QStringLiteral("CHECK NO")});
    // SortByHeading decides the direction and reports it back for the arrow; if it fails,
    // ascending is assumed.
    const bool ascending =
        trap.value(50, [&] { return Module1::SortByHeading(g, kind, Module1::Options.DateFormat); }, true);
    trap.step(60, [&] {
        Module1::ShowSortArrow(*m_picSort[ascending ? 0 : 1], *m_dbSearch, kind == Module1::HeadingSortKind::Text);
    });
}

// --- choosing a client ---------------------------------------------------------------------

void frmSearch::dbSearch_DblClick()
{
    // Transaction rows have no double click action, and their grid ends at column 8, before
    // ClientIdColumn.
    if (!isClientSearch())
        return;
    const FlexGrid& g = *m_dbSearch;
    // A grid never filled has no id column.
    if (g.cols() <= ClientIdColumn || g.row() < g.fixedRows())
        return;
    // The id is read back from the hidden cell's text. Zero means that the cell holds no usable
    // id, as in the empty row left by a search without results.
    const qint64 id = static_cast<qint64>(VbNumeric::Val(g.textMatrix(g.row(), ClientIdColumn)));
    if (id == 0)
        return;
    // The form need not be a ClientSelection, and may be gone or never set; each of these gives
    // null here and leaves the window open.
    auto* workspace = dynamic_cast<ClientSelection*>(m_ParentForm.data());
    if (!workspace)
        return;
    // A client the workspace does not list leaves the window open.
    if (workspace->selectClient(id))
        done(QDialog::Accepted);
}

// --- closing -------------------------------------------------------------------------------

void frmSearch::tblClient_ButtonClick(const QString& key)
{
    ErrorTrap trap(QStringLiteral("fSearch.tblClient_ButtonClick Line Number;:"), QStringLiteral("Button") + key);
    // The toolbar button, Alt+C and Esc all arrive here with the key "Close". The window ends as
    // rejected, while a client chosen by double click ends it as accepted.
    if (key.toUpper() == QLatin1String("CLOSE"))
        trap.step(10, [&] { done(QDialog::Rejected); });
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    // Whenever the search box gets the focus its text is selected, so that typing replaces the
    // last search.
    if (event->type() == QEvent::FocusIn && watched == m_txtData) {
        ErrorTrap::ignore([&] { Module1::SelectAllText(m_txtData); });
    } else if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
               && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* w = static_cast<QWidget*>(watched);
        // The keypad flag is taken out so that Alt with a keypad key still compares equal to plain
        // Alt.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // isAncestorOf does not look past a window's border, so Esc in another window, such as the
        // open list of the combo box, is left to that window.
        if (key->key() == Qt::Key_Escape && mods != Qt::AltModifier && (w == this || isAncestorOf(w))) {
            // Qt offers a key first as ShortcutOverride and then as KeyPress. Accepting the first
            // keeps Esc from being used as a shortcut; only the second closes the window, so
            // closing runs once. Returning true keeps the dialog's own Esc handling out of it.
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                ErrorTrap trap(QStringLiteral("frmSearch.Form_KeyUp Line Number:"));
                trap.step(10, [&] { tblClient_ButtonClick(QStringLiteral("Close")); });
            }
            return true;
        }
    }
    return SearchApi::eventFilter(watched, event);
}

#include "moc_frmSearch.cpp"
