#include "main_window/form1.h"

#include "about/frmabout.h"
#include "about/linklabel.h"
#include "about/links.h"
#include "lists/listloader.h"
#include "lists/listname.h"
#include "lists/syncnames.h"
#include "main_window/accessibility.h"
#include "main_window/clocktext.h"
#include "main_window/help.h"
#include "main_window/itembox.h"
#include "main_window/itemcommands.h"
#include "main_window/language.h"
#include "main_window/picturebutton.h"
#include "main_window/printing.h"
#include "main_window/recoverykeeper.h"
#include "main_window/screenreader.h"
#include "platform/appicon.h"
#include "platform/clock.h"
#include "platform/contrast.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/onscreen.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/statedirectory.h"
#include "platform/trash.h"
#include "platform/twips.h"
#include "platform/windowplace.h"
#include "platform/yield.h"

#include "buildinfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cmath>

using platform::designFont;
using platform::Dialogs;
using platform::twipsRect;
using platform::twipsToPixels;

namespace {

// Designed place and client size of the window, in twips.
constexpr int designedLeft = 2085;
constexpr int designedTop = 1755;
constexpr int clientWidth = 7680;
constexpr int clientHeight = 5415;
// A default list smaller than this is read before the window shows.
constexpr qint64 readAtOnce = 256 * 1024;

const QColor white(0xFF, 0xFF, 0xFF);
const QColor grey(0x80, 0x80, 0x80);
const QColor blue(0x00, 0x00, 0xFF);
const QColor helpBackground(0x66, 0x99, 0xCC);

QFont sansSerif(bool bold = true)
{
    return designFont("MS Sans Serif", 8.25, bold);
}

QFont verdana(double points = 8.25, bool bold = false)
{
    return designFont("Verdana", points, bold);
}

void setColours(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    if (background.isValid()) {
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Window, background);
        widget->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::WindowText, text);
    }
    widget->setPalette(palette);
}

QLabel *captionLabel(QWidget *parent, int left, int top, const QFont &font, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->move(twipsToPixels(left), twipsToPixels(top));
    label->adjustSize();
    return label;
}

QPushButton *button(QWidget *parent, const QRect &place, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(place);
    b->setFont(sansSerif());
    return b;
}

} // namespace

Form1::Form1(const platform::Platform &platform, QWidget *parent, FirstLoad firstLoad)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_platform(platform)
    , m_list(platform.listDirectory)
{
    buildControls();
    m_items = std::make_unique<ItemCommands>(Text3, Text1, Label4, uSo);
    m_help = std::make_unique<help::HelpPage>(Text3, Label5);
    connectHistory();
    // Privately the folder's window: only in here does it turn into one.
    SharedFolder::Window &forFolder = *this;
    m_folder = std::make_unique<SharedFolder>(m_platform, m_list, forFolder, this);
    addFolderAction();
    m_items->setProgress([this](double share) { showLoadProgress(share); });
    m_firstLoadPending = firstLoad == FirstLoad::AfterShown;
    Form_Load();
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    setWindowTitle(QStringLiteral("Molvane"));
    setWindowIcon(platform::applicationIcon());
    setFixedSize(twipsToPixels(clientWidth), twipsToPixels(clientHeight));
    move(twipsToPixels(designedLeft), twipsToPixels(designedTop));

    List1 = new QListWidget(this);
    List1->setGeometry(twipsRect(5010, 15, 2610, 2010));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setUniformItemSizes(true);
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            List1_Click();
    });
    // A click on the entry already selected changes no row, yet it is a click all the same.
    connect(List1, &QListWidget::itemClicked, this, &Form1::List1_Click);
    List1->installEventFilter(this);

    Command10 = new QPushButton(QStringLiteral("Nova Lista"), this);
    Command10->setGeometry(twipsRect(6450, 2040, 1185, 285));
    connect(Command10, &QPushButton::clicked, this, &Form1::Command10_Click);

    Command9 = button(this, twipsRect(1365, 5055, 1290, 330), QStringLiteral("&Imprimir"));
    connect(Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
    Command8 = button(this, twipsRect(60, 5055, 1290, 330), QStringLiteral("Re&cuperar"));
    connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    Command7 = button(this, twipsRect(2670, 5055, 1290, 330), QStringLiteral("&English"));
    connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);

    // The help page lies under the list text; hiding the text uncovers it.
    Label5 = new QLabel(QStringLiteral("Label5"), this);
    Label5->setGeometry(twipsRect(60, 270, 4845, 4755));
    Label5->setFont(verdana());
    Label5->setFrameShape(QFrame::Box);
    Label5->setAlignment(Qt::AlignCenter);
    Label5->setWordWrap(true);
    Label5->setMargin(twipsToPixels(60));
    // The page keeps its white text; its blue darkens as far as the text needs to be read.
    setColours(Label5, platform::legibleOn(helpBackground, white), white);

    Text3 = new QPlainTextEdit(this);
    Text3->setGeometry(twipsRect(60, 270, 4860, 4755));
    Text3->setFont(verdana());
    Text3->setReadOnly(true);
    Text3->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text3->setUndoRedoEnabled(false);
    Text3->installEventFilter(this);

    Text1 = new ItemBox(ItemCommands::maxItemLength, this);
    Text1->setGeometry(twipsRect(5010, 2340, 2610, 1140));
    Text1->setTabChangesFocus(true);
    setColours(Text1, white, blue);
    connect(Text1, &QPlainTextEdit::textChanged, this, &Form1::Text1_Change);
    Text1->installEventFilter(this);

    Label1 = captionLabel(this, 5010, 3510, verdana(8.25, true), QStringLiteral("ítem"));
    Label1->setBuddy(Text1); // its access key moves into the item box

    Shape1 = new QFrame(this);
    Shape1->setGeometry(twipsRect(5520, 3465, 2100, 435));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(QStringLiteral("QFrame { background: black; border: 1px solid %1; }")
                              .arg(palette().color(QPalette::Light).name()));

    Command1 = button(this, twipsRect(5565, 3510, 1005, 360), QStringLiteral("&Adiciona"));
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    Command2 = button(this, twipsRect(6585, 3510, 1000, 360), QStringLiteral("&Remove"));
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);

    Command6 = new PictureButton(QStringLiteral(":/pictures/help.svg"), this);
    Command6->setGeometry(twipsRect(5085, 3975, 480, 480));
    Command6->setCursor(PictureButton::pointerCursor());
    connect(Command6, &PictureButton::clicked, this, &Form1::Command6_Click);
    Command5 = new PictureButton(QStringLiteral(":/pictures/maker.svg"), this);
    Command5->setGeometry(twipsRect(5985, 3975, 480, 480));
    connect(Command5, &PictureButton::clicked, this, &Form1::Command5_Click);
    Command4 = new PictureButton(QStringLiteral(":/pictures/exit.svg"), this);
    Command4->setGeometry(twipsRect(6855, 3975, 480, 480));
    connect(Command4, &PictureButton::clicked, this, &Form1::Command4_Click);
    Command3 = new PictureButton(QStringLiteral(":/pictures/clear.svg"), this);
    Command3->setGeometry(twipsRect(6885, 4935, 480, 480));
    connect(Command3, &PictureButton::clicked, this, &Form1::Command3_Click);

    Label4 = new QLabel(this);
    Label4->setGeometry(twipsRect(4170, 5070, 765, 285));
    Label4->setFont(sansSerif());
    Label4->setFrameShape(QFrame::Box);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setColours(Label4, white, blue);

    Label2 = captionLabel(this, 4995, 5070, verdana(9, true), QStringLiteral("- Tarefas "));

    // The 3D highlight is barely lighter than a light window: where it cannot be read, the
    // same colour made as much darker (or, on a dark theme, lighter) as reading needs.
    const QColor highlight3D
        = platform::legibleOn(palette().color(QPalette::Light), palette().color(QPalette::Window));
    Label3 = captionLabel(this, 60, 30, sansSerif(), QString(17, u' '));
    setColours(Label3, {}, highlight3D);

    auto *link = new LinkLabel(shownAddress(QString::fromUtf8(buildinfo::webAddress)), this);
    link->setFont(sansSerif(false));
    link->move(twipsToPixels(5370), twipsToPixels(4665));
    link->adjustSize();
    link->setAlignment(Qt::AlignCenter);
    setColours(link, {}, highlight3D);
    connect(link, &LinkLabel::activated, this, &Form1::Label6_Click);
    Label6 = link;

    // Two decoration lines that run off the window's right edge.
    const QColor highlight = palette().color(QPalette::Highlight);
    const int lineTops[2] = {4575, 4950};
    const int lineLefts[2] = {4935, 4950};
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setProperty("index", i);
        Line1[i]->setGeometry(twipsToPixels(lineLefts[i]), twipsToPixels(lineTops[i]) - 2,
                              twipsToPixels(clientWidth - lineLefts[i]), 5);
        setColours(Line1[i], highlight, {});
        Line1[i]->lower();
    }

    // Each tick is aimed at the next whole second, so the clock turns with the system's and
    // wakes the program once a second. A coarse timer might fire early, before the second.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1_Timer();
        aimClock();
    });
    aimClock();

    // The designer names, by which the controls are found.
    const std::pair<QObject *, const char *> names[]
        = {{List1, "List1"},       {Command10, "Command10"}, {Command9, "Command9"},
           {Command8, "Command8"}, {Command7, "Command7"},   {Label5, "Label5"},
           {Text3, "Text3"},       {Text1, "Text1"},         {Label1, "Label1"},
           {Shape1, "Shape1"},     {Command1, "Command1"},   {Command2, "Command2"},
           {Command6, "Command6"}, {Command5, "Command5"},   {Command4, "Command4"},
           {Command3, "Command3"}, {Label4, "Label4"},       {Label2, "Label2"},
           {Label3, "Label3"},     {Label6, "Label6"},       {Line1[0], "Line1"},
           {Line1[1], "Line1"},    {Timer1, "Timer1"}};
    for (const auto &[object, name] : names)
        object->setObjectName(QLatin1String(name));

    addShortcuts();
    orderTabs();
    screenreader::exposeMainWindow();
}

// ---- Start-up and shut-down ----

void Form1::Form_Load()
{
    File1.setPath(m_platform.listDirectory);
    // The default list as the folder spells it; the folder is listed for that only when the
    // usual spelling is not there, since the catalogue lists it again at once.
    QString defaultFile = lists::defaultFileName();
    if (!QFileInfo(m_list.pathOf(defaultFile)).isFile()) {
        File1.refresh();
        defaultFile = File1.fileOfEntry(lists::defaultEntry());
    }
    setCurrentFile(defaultFile);
    List1->addItem(lists::defaultEntry());
    uSo = 1;

    const platform::Settings &settings = m_platform.settings;
    QPoint place = pos();
    if (const auto top = settings.top())
        place.setY(twipsToPixels(*top));
    if (const auto left = settings.left())
        place.setX(twipsToPixels(*left));
    if (const auto language = settings.language())
        Idioma = *language;
    move(place);
    placeOnScreen();
    focusItemBox();

    if (m_firstLoadPending) {
        m_questionsPending = true;
        // A list read in less than a frame shows with the window, at no cost to seeing it.
        if (QFileInfo(m_list.pathOf(Arquivo)).size() < readAtOnce) {
            m_firstLoadPending = false;
            CarregarLista(Arquivo);
        } else {
            holdUntilLoaded();
        }
        PoRTugueS();
        return;
    }
    CarregarLista(Arquivo);
    PoRTugueS();
    afterFirstLoad();
}

void Form1::holdUntilLoaded()
{
    // Typing goes on, and is seen at once; nothing may be added or written before the list is
    // there to take it.
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Command3->setVisible(false);
    List1->setEnabled(false);
    Command8->setEnabled(false);
    Command10->setEnabled(false);
    Carregando = -1;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    keepWholeOnScreen();
    // A window started minimized is never painted; its list is read all the same.
    if (m_questionsPending)
        QTimer::singleShot(500, this, &Form1::loadFirstList);
}

void Form1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Once this paint reaches the screen, the window is there: then the list is read.
    if (m_questionsPending)
        QTimer::singleShot(0, this, &Form1::loadFirstList);
}

void Form1::finishFirstLoad()
{
    if (!m_firstLoadPending)
        return;
    m_firstLoadPending = false;
    List1->setEnabled(true);
    Command8->setEnabled(true);
    Command10->setEnabled(true);
    CarregarLista(Arquivo);
    QGuiApplication::restoreOverrideCursor();
}

void Form1::loadFirstList()
{
    if (m_firstLoadPending && !m_firstLoader) {
        // Read on a thread of its own and shown in parts: the window answers meanwhile.
        m_firstLoader = std::make_unique<lists::ListLoader>(m_list, Arquivo);
        connect(m_firstLoader.get(), &lists::ListLoader::loaded, this, [this] {
            if (!m_firstLoader)
                return;
            lists::ListLoader::Result &read = m_firstLoader->result();
            m_items->showInPieces(read.loaded, std::move(read.model), [this] {
                finishFirstLoad();
                loadFirstList();
            });
        });
    }
    if (m_firstLoadPending)
        return;
    if (m_questionsPending) {
        m_questionsPending = false;
        afterFirstLoad();
    }
}

void Form1::afterFirstLoad()
{
    offerRecoveryAtStart();
    // Said once the window is on screen, so the user sees what it is about.
    QTimer::singleShot(0, m_folder.get(), &SharedFolder::tellIfFolderCannotHoldLists);
}

void Form1::showLoadProgress(double share)
{
    if (share <= 0) {
        m_loadClock.start();
        return;
    }
    if (share >= 1) {
        if (m_loadProgress)
            m_loadProgress->hide();
        if (m_busy)
            QGuiApplication::restoreOverrideCursor();
        m_busy = false;
        return;
    }
    if (!m_busy) {
        if (!m_loadClock.isValid() || m_loadClock.elapsed() < 500)
            return;
        m_busy = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (!m_loadProgress) {
        m_loadProgress = new QProgressBar(this);
        m_loadProgress->setObjectName(QStringLiteral("loadProgress"));
        m_loadProgress->setGeometry(twipsRect(360, 2400, 4260, 300));
        m_loadProgress->setRange(0, 100);
    }
    m_loadProgress->setValue(int(share * 100));
    m_loadProgress->show();
    m_loadProgress->raise();
    // Paints and the clock only: no key or click can reach a list half shown. A first list
    // shown in slices returns to the event loop itself, where typing goes on.
    if (!m_firstLoader)
        platform::yieldToPendingEvents();
}

void Form1::placeOnScreen()
{
    const QRect desktop = platform::desktopGeometry();
    QPoint place = pos();
    if (place.y() > desktop.bottom() + 1 - twipsToPixels(100))
        place.setY(twipsToPixels(1000));
    if (place.x() > desktop.right() + 1 - twipsToPixels(180))
        place.setX(twipsToPixels(1000));
    // A place on a monitor that is gone would leave the window where nobody sees it.
    if (!platform::onSomeScreen(QRect(place, frameGeometry().size())))
        place = QPoint(twipsToPixels(designedLeft), twipsToPixels(designedTop));
    m_requestedPlace = place;
    // Then all of the window onto the screen that shows most of it, whatever the scale.
    m_shiftedPlace
        = platform::wholeOnScreen(QRect(place, frameGeometry().size()), platform::screenAreas(),
                                  QPoint(twipsToPixels(designedLeft), twipsToPixels(designedTop)));
    move(m_shiftedPlace);
}

// The frame's size is known only once the window is shown (on X11 only once the window
// manager has framed it): until the user moves it, the window goes on fitting its screen.
void Form1::keepWholeOnScreen()
{
    if (pos() != m_shiftedPlace)
        return;
    const QPoint place
        = platform::wholeOnScreen(frameGeometry(), platform::screenAreas(), m_shiftedPlace);
    if (place == m_shiftedPlace)
        return;
    m_shiftedPlace = place;
    move(place);
}

void Form1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    keepWholeOnScreen();
}

void Form1::storePlace()
{
    // Where the window cannot learn its place, the one remembered from another desktop stays.
    if (!platform::windowPlaceIsKnown())
        return;
    // Shifting the window onto a smaller screen is no move of the user's: the place stays.
    const QPoint place = pos() == m_shiftedPlace ? m_requestedPlace : pos();
    m_platform.settings.setPlace(int(std::lround(platform::pixelsToTwips(place.y()))),
                                 int(std::lround(platform::pixelsToTwips(place.x()))));
}

bool Form1::saveBeforeQuit()
{
    // Ended before its list was shown: the list is read first, so what is written is it.
    finishFirstLoad();
    if (Arquivo.size() < 4)
        return true;
    QString error;
    if (GravarLista(&error))
        return true;
    return m_platform.dialogs.message(this, language::quitUnsavedMessage(Arquivo, error),
                                      platform::Dialogs::Style::YesNoError)
           == platform::Dialogs::Answer::Yes;
}

void Form1::showSaveFailure(const QString &error)
{
    m_platform.dialogs.message(this, language::unsavedMessage(Arquivo, error),
                               platform::Dialogs::Style::Error);
}

void Form1::Command4_Click()
{
    storePlace();
    m_platform.settings.setLanguage(Idioma);
    m_platform.settings.sync();
    if (!saveBeforeQuit())
        return;
    m_ended = true;
    close();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Exit has already written everything; the program just ends.
    if (m_ended) {
        event->accept();
        return;
    }
    m_platform.settings.setLanguage(Idioma);
    if (!saveBeforeQuit()) {
        event->ignore();
        return;
    }
    if (!isMinimized())
        storePlace();
    m_platform.settings.sync();
    m_ended = true;
    event->accept();
}

// ---- Keys ----

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && textBoxHistoryKey(event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == Text1 && enter) {
            // Enter adds the item; it never types a line break into the box.
            if (Command1->isEnabled())
                Command1_Click();
            return true;
        }
        if (watched == Text3 && key == Qt::Key_Delete) {
            Command2_Click();
            return true;
        }
        if (watched == List1 && key == Qt::Key_Delete) {
            List1_Delete();
            return true;
        }
        if (watched == List1) {
            // A switch by the arrow keys leaves the focus where the user is browsing.
            m_browsingCatalogue = true;
            QTimer::singleShot(0, this, [this] { m_browsingCatalogue = false; });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The list text, as lists count and store it ----

QString Form1::listText() const
{
    return m_items->listText();
}

void Form1::setListText(const QString &text)
{
    m_items->setListText(text);
}

qsizetype Form1::listTextLength() const
{
    return m_items->listTextLength();
}

void Form1::setEditingEnabled(bool enabled)
{
    Command1->setEnabled(enabled);
    Command2->setEnabled(enabled);
    Command3->setVisible(enabled);
    Text1->setReadOnly(!enabled);
    // Blue is not read on the locked box's grey; the blue as dark as it needs to be is.
    setColours(Text1, enabled ? white : grey, enabled ? blue : platform::legibleOn(blue, grey));
}

void Form1::setCurrentFile(const QString &fileName)
{
    Arquivo = fileName;
    m_list.setFileName(fileName);
}

// ---- Loading, writing, switching, creating and deleting lists ----

void Form1::CarregarLista(const QString &QuaL)
{
    Carregando = -1;
    if (QuaL.size() > 4)
        setEditingEnabled(true);

    if (const std::unique_ptr<lists::ListLoader> loader = std::move(m_firstLoader)) {
        // The first list, read on the loader's thread and perhaps shown in part already.
        m_list = loader->result().list;
        m_items->finishShowing(loader->result().loaded);
    } else {
        m_items->show(m_list.load(QuaL));
    }
    Conteudo = m_list.text();

    selectEntryOf(rebuildCatalogue(), QuaL);
    m_folder->watchShownList();
    Carregando = 0;
}

bool Form1::GravarLista(QString *error)
{
    const bool ok = m_folder->writeIfChanged(error);
    // Written, the copy goes; not written, the text is kept in it now, for a quit may follow.
    m_recovery->settle();
    return ok;
}

QStringList Form1::rebuildCatalogue()
{
    File1.refresh();
    m_folder->catalogueRead(File1.files());
    List1->clear();
    platform::yieldToPendingEvents();
    QStringList entries = lists::catalogueEntries(File1.files());
    List1->addItems(entries);
    return entries;
}

QStringList Form1::shownEntries() const
{
    QStringList entries;
    entries.reserve(List1->count());
    for (int i = 0; i < List1->count(); ++i)
        entries.append(List1->item(i)->text());
    return entries;
}

void Form1::selectEntryOf(const QStringList &entries, const QString &fileName)
{
    // Only the list's own entry: one in another letter case is another list, and a list whose
    // file has left the catalogue has no entry to show.
    const qsizetype index = lists::entryIndexOf(entries, fileName);
    const QString own
        = lists::isDefaultFile(fileName) ? lists::defaultEntry() : lists::nameOfFile(fileName);
    List1->setCurrentRow(index >= 0 && entries.at(index) == own ? int(index) : -1);
}

void Form1::List1_Click()
{
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    const bool browsing = m_browsingCatalogue; // the load below yields, which ends the key

    // The file as the folder spells it, so that "shop.MV3" opens as itself.
    const QString target = File1.fileOfEntry(entry);
    if (Arquivo.isEmpty()) {
        setCurrentFile(target);
        CarregarLista(Arquivo);
        return;
    }
    if (Carregando == -1)
        return;
    if (target == Arquivo)
        return;

    QString error;
    if (!GravarLista(&error)) {
        // Stay on the list whose text could not be written, with its entry selected.
        Carregando = -1;
        selectEntryOf(shownEntries(), Arquivo);
        Carregando = 0;
        showSaveFailure(error);
        return;
    }
    setCurrentFile(target);
    CarregarLista(Arquivo);
    if (!browsing)
        focusItemBox();
}

void Form1::Command10_Click()
{
    for (;;) {
        const QString answer
            = m_platform.dialogs.input(this, language::newListPrompt(), m_newListAnswer);
        m_newListAnswer = answer;

        lists::NameCheck check
            = lists::checkNewListName(answer, shownEntries(), m_list.directory());
        // A sync tool would take such a file for its own and never show it as a list.
        if (check == lists::NameCheck::Accepted
            && lists::isSyncTemporary(lists::fileOfName(answer)))
            check = lists::NameCheck::InvalidCharacter;
        switch (check) {
        case lists::NameCheck::TooShort:
            return;
        case lists::NameCheck::InvalidCharacter:
            m_platform.dialogs.message(this, language::invalidNameMessage(),
                                       Dialogs::Style::Exclamation);
            continue;
        case lists::NameCheck::SameName:
            m_platform.dialogs.message(this, language::sameNameMessage(),
                                       Dialogs::Style::Exclamation);
            continue;
        case lists::NameCheck::Accepted:
            break;
        }

        // What was typed into the list shown so far must reach its file first.
        if (Arquivo.size() >= 4) {
            QString error;
            if (!GravarLista(&error)) {
                showSaveFailure(error);
                return;
            }
        }
        const QString fileName = lists::fileOfName(answer);
        const lists::CreateResult created = m_list.create(fileName);
        if (created.status == lists::CreateResult::Exists) {
            m_platform.dialogs.message(this, language::sameNameMessage(),
                                       Dialogs::Style::Exclamation);
            continue;
        }
        if (created.status == lists::CreateResult::Failed) {
            // The folder may have changed under the window, or gone: the catalogue shows it.
            m_folder->check();
            m_platform.dialogs.message(this, language::notCreatedMessage(answer, created.error),
                                       Dialogs::Style::Error);
            return;
        }
        setCurrentFile(fileName);
        CarregarLista(Arquivo);
        focusItemBox();
        return;
    }
}

void Form1::List1_Delete()
{
    if (m_platform.dialogs.message(this, language::deleteQuestion(), Dialogs::Style::Question, {},
                                   Dialogs::Answer::No)
        != Dialogs::Answer::Yes)
        return;

    // Never deleted for good: the trash, or the program's backup folder, keeps the file.
    const QString path = listPath(Arquivo);
    const QFileInfo file(path);
    if (file.exists() || file.isSymLink()) {
        const platform::TrashResult trashed = platform::moveListToTrash(path);
        if (trashed.status == platform::TrashResult::Failed) {
            m_platform.dialogs.message(this, language::notDeletedMessage(Arquivo, trashed.error),
                                       Dialogs::Style::Error);
            return;
        }
        if (trashed.status == platform::TrashResult::KeptInBackup) {
            //: pt_BR: A lixeira não pôde receber a lista "%1" (%2). Ela foi guardada em %3.
            m_platform.dialogs.message(
                this,
                tr("The trash could not take the list \"%1\" (%2). It is kept in %3.")
                    .arg(Arquivo, trashed.error, trashed.location),
                Dialogs::Style::Exclamation);
        }
    }
    m_recovery->drop(path);
    setCurrentFile(QString());
    Text3->clear();
    m_items->clearHistory();
    setEditingEnabled(false);

    rebuildCatalogue();
    platform::yieldToPendingEvents();
    List1->setCurrentRow(-1); // raises no Click: the catalogue ignores an empty selection
}

// ---- Item editing ----

void Form1::Command1_Click()
{
    if (!m_items->add()) {
        m_platform.dialogs.message(this, language::listFullMessage(), Dialogs::Style::Exclamation);
    }
    focusItemBox();
}

void Form1::Command2_Click()
{
    m_items->remove();
}

void Form1::Command3_Click()
{
    m_items->clear();
    focusItemBox();
}

void Form1::Command8_Click()
{
    if (Arquivo.size() < 3)
        return;
    const lists::CurrentList::Recovered recovered = m_list.recover();
    Conteudo = m_list.text();
    m_items->recover(recovered);
    focusItemBox();
}

void Form1::Text1_Change()
{
    m_items->newItemChanged();
}

// ---- Undo, redo and the recovery copies ----

void Form1::connectHistory()
{
    const std::pair<QKeySequence, void (Form1::*)()> keys[]
        = {{QKeySequence(Qt::CTRL | Qt::Key_Z), &Form1::undoList},
           {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &Form1::redoList},
           {QKeySequence(Qt::CTRL | Qt::Key_Y), &Form1::redoList}};
    for (const auto &[key, handler] : keys)
        connect(new QShortcut(key, this), &QShortcut::activated, this, handler);

    m_recovery = std::make_unique<RecoveryKeeper>(platform::recoveryDirectory(), [this] {
        if (Arquivo.isEmpty())
            return RecoveryKeeper::Shown{};
        return RecoveryKeeper::Shown{listPath(Arquivo), listText(), m_list.text()};
    });
    m_items->setOnChange([this] { m_recovery->changed(); });
    connect(m_recovery.get(), &RecoveryKeeper::failed, this,
            [this](const QString &folder, const QString &reason) {
                //: pt_BR: Não é possível gravar cópias de recuperação em %1: %2.
                //: O Molvane continua, mas uma falha perderia as alterações ainda não gravadas.
                m_platform.dialogs.message(
                    this,
                    tr("Recovery copies cannot be written in %1: %2.\nMolvane works on, but a "
                       "crash would lose the changes not yet saved.")
                        .arg(folder, reason),
                    Dialogs::Style::Exclamation);
            });
}

bool Form1::textBoxHistoryKey(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const HistoryKey key = historyKeyOf(*static_cast<QKeyEvent *>(event));
    if (key == HistoryKey::None)
        return false;
    // Taken from the window's shortcuts, so that the box decides.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    const QTextDocument *box = Text1->document();
    if (key == HistoryKey::Undo) {
        if (!Text1->isReadOnly() && box->isUndoAvailable())
            Text1->undo();
        else
            undoList();
    } else {
        if (!Text1->isReadOnly() && box->isRedoAvailable())
            Text1->redo();
        else
            redoList();
    }
    return true;
}

void Form1::undoList()
{
    // Nothing to step through while the help page covers the list or no list is current.
    if (Ajuda == 1 || Arquivo.isEmpty() || Carregando == -1)
        return;
    m_items->undo();
}

void Form1::redoList()
{
    if (Ajuda == 1 || Arquivo.isEmpty() || Carregando == -1)
        return;
    m_items->redo();
}

QString Form1::listPath(const QString &fileName) const
{
    return QFileInfo(m_list.pathOf(fileName)).absoluteFilePath();
}

void Form1::offerRecoveryAtStart()
{
    for (const lists::RecoveryCopy &copy : m_recovery->store().pending()) {
        const QString fileName = QFileInfo(copy.listPath).fileName();
        // A copy of another folder's list waits for a run on that folder.
        if (copy.listPath != listPath(fileName))
            continue;
        // A list removed since has nothing to restore into; the copy stays where it is.
        const QFileInfo file(copy.listPath);
        if (!file.exists() && !lists::isDefaultFile(fileName))
            continue;
        lists::CurrentList onDisk(m_list.directory());
        if (onDisk.load(fileName).text == copy.text) {
            m_recovery->drop(copy.listPath); // written after all
            continue;
        }
        //: pt_BR: O Molvane terminou da última vez sem gravar a lista "%1". Uma cópia de
        //: recuperação guardou as alterações.\nRestaurá-las?
        const QString question = tr("Molvane ended last time without saving the list \"%1\". "
                                    "A recovery copy kept the changes.\nRestore them?")
                                     .arg(fileName);
        if (m_platform.dialogs.message(this, question, Dialogs::Style::YesNoExclamation, {},
                                       Dialogs::Answer::Yes)
            != Dialogs::Answer::Yes) {
            m_recovery->drop(copy.listPath);
            continue;
        }
        if (fileName != Arquivo) {
            QString error;
            if (!GravarLista(&error)) {
                showSaveFailure(error);
                return;
            }
            setCurrentFile(fileName);
            CarregarLista(Arquivo);
        }
        m_items->restore(copy.text);
        // One list is shown at a time: any other copy is offered at the next start.
        return;
    }
}

// ---- Language and help ----

void Form1::PoRTugueS()
{
    language::use(Idioma);
    retranslate();
}

// Also run on each LanguageChange, which follows PoRTugueS a moment later.
void Form1::retranslate()
{
    const language::Captions c = language::captions();
    Command1->setText(c.add);
    Command2->setText(c.remove);
    Command9->setText(c.print);
    Command8->setText(c.recover);
    Label1->setText(c.item);
    Label1->adjustSize();
    Label2->setText(c.tasks);
    Label2->adjustSize();
    setWindowTitle(c.window);
    Command7->setText(c.toggle);
    Command10->setText(c.newList);
    m_platform.dialogs.setButtonTexts(language::buttonTexts());
    accessibility::nameControls(*this);
    m_folderAction->setText(SharedFolder::folderActionText());
}

void Form1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // A network folder may send no events; coming back to the window is when to look.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Carregando == 0)
        m_folder->checkOnReturn();
    QWidget::changeEvent(event);
}

void Form1::Command7_Click()
{
    Idioma = Idioma != 2 ? 2 : 1;
    PoRTugueS();
}

void Form1::Command6_Click()
{
    if (Ajuda == 1) {
        m_help->hide();
        // With no list current there is nothing to edit: keep what Delete left.
        setEditingEnabled(!Arquivo.isEmpty());
        Ajuda = 0;
        return;
    }
    m_help->show();
    setEditingEnabled(false);
    Ajuda = 1;
}

// ---- The clock and printing ----

void Form1::aimClock()
{
    const int intoSecond = m_platform.clock.now().time().msec();
    Timer1->start(1000 - intoSecond);
}

void Form1::Timer1_Timer()
{
    DataHora = clocktext::clockText(m_platform.clock.now(), platform::systemLocale());
    Label3->setText(DataHora);
    Label3->adjustSize();
}

void Form1::Command9_Click()
{
    Conteudo = listText();
    printing::printOrOfferPdf(m_platform.printer, m_platform.dialogs, this, language::printTexts(),
                              lists::nameOfFile(Arquivo), QStringLiteral("MOLVANE 3   ") + DataHora,
                              Conteudo);
}

// ---- The maker: the about window and the web link ----

void Form1::Command5_Click()
{
    frmAbout about(m_platform.shell, m_platform.dialogs, this);
    about.exec();
}

void Form1::Label6_Click()
{
    // A site that does not open is not worth a message here; the about window says why.
    m_platform.shell.open(this, QString::fromUtf8(buildinfo::webAddress));
}

// ---- The keyboard ----

void Form1::addShortcuts()
{
    const std::pair<QKeySequence, void (Form1::*)()> shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Q), &Form1::Command4_Click},
        {QKeySequence(Qt::CTRL | Qt::Key_N), &Form1::Command10_Click},
        {QKeySequence(Qt::CTRL | Qt::Key_P), &Form1::Command9_Click},
        {QKeySequence(Qt::Key_F1), &Form1::Command6_Click},
    };
    for (const auto &[keys, handler] : shortcuts) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    }
}

void Form1::orderTabs()
{
    // Tab goes as the eye reads the window: by rows from the top, each row from the left.
    QList<QWidget *> reachable;
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() & Qt::TabFocus)
            reachable.append(child);
    }
    std::stable_sort(reachable.begin(), reachable.end(), [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (qsizetype i = 1; i < reachable.size(); ++i)
        setTabOrder(reachable[i - 1], reachable[i]);
}

void Form1::focusItemBox()
{
    // Typing goes to the new item at once, whatever was clicked or asked before.
    Text1->setFocus(Qt::OtherFocusReason);
}

// ---- The lists folder: what only the window does for it ----

void Form1::addFolderAction()
{
    m_folderAction = new QAction(List1);
    m_folderAction->setObjectName(QStringLiteral("ListsFolder"));
    connect(m_folderAction, &QAction::triggered, m_folder.get(), &SharedFolder::chooseListsFolder);
    List1->addAction(m_folderAction);
    List1->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_folderAction->setText(SharedFolder::folderActionText());
}

QString Form1::shownText() const
{
    return listText();
}

bool Form1::isBusy() const
{
    return Carregando == -1;
}

void Form1::listTextStored()
{
    Conteudo = m_list.text();
}

void Form1::showReloaded(const QString &fileName)
{
    Carregando = -1;
    m_items->show(m_list.load(fileName));
    Conteudo = m_list.text();
    m_items->clearHistory();
    Carregando = 0;
}

void Form1::loadList(const QString &fileName)
{
    CarregarLista(fileName);
}

void Form1::closeShownList()
{
    // As after Delete: no list is current until the user picks one.
    setCurrentFile(QString());
    Text3->clear();
    setEditingEnabled(false);
    Carregando = -1;
    rebuildCatalogue();
    platform::yieldToPendingEvents();
    List1->setCurrentRow(-1);
    Carregando = 0;
}

void Form1::refreshCatalogue()
{
    // The list shown stays selected and its text as it is.
    Carregando = -1;
    const QStringList entries = rebuildCatalogue();
    if (Arquivo.isEmpty())
        List1->setCurrentRow(-1);
    else
        selectEntryOf(entries, Arquivo);
    Carregando = 0;
}

void Form1::forgetHistory()
{
    m_items->clearHistory();
}

bool Form1::writeBeforeFolderChange()
{
    // What was typed into the list shown reaches its own folder first.
    if (Arquivo.size() < 4)
        return true;
    QString error;
    if (GravarLista(&error))
        return true;
    showSaveFailure(error);
    return false;
}

void Form1::useFolder(const QString &folder)
{
    File1.setPath(folder);
    m_items->clearHistory();
    File1.refresh();
    setCurrentFile(File1.fileOfEntry(lists::defaultEntry()));
    CarregarLista(Arquivo);
}
