#include "main_window/quickadd.h"

#include "lists/appenditem.h"
#include "lists/listname.h"
#include "platform/accessibletree.h"
#include "platform/appicon.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QuickAdd::QuickAdd(const QStringList &listNames, const QString &chosen, Adder adder,
                   QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_adder(std::move(adder))
{
    //: pt_BR: Novo item
    setWindowTitle(tr("New item"));
    setObjectName(QStringLiteral("QuickAdd"));
    setWindowIcon(platform::applicationIcon());
    // A window of its own that asks one thing: a dialog to screen readers, not a filler.
    platform::exposeWindow("QuickAdd", QAccessible::Dialog,
                           [](const QWidget *child) { return child->isHidden(); });
    m_item = new QLineEdit(this);
    m_item->setObjectName(QStringLiteral("QuickItem"));
    m_item->setMaxLength(int(lists::longestItem));
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("QuickList"));
    m_list->addItems(listNames);
    const qsizetype at = listNames.indexOf(chosen.isEmpty() ? lists::defaultEntry() : chosen);
    m_list->setCurrentIndex(at >= 0 ? int(at) : 0);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("QuickMessage"));
    m_message->setWordWrap(true);
    m_message->hide();

    auto *form = new QFormLayout;
    //: pt_BR: &Item:
    form->addRow(tr("&Item:"), m_item);
    //: pt_BR: &Lista:
    form->addRow(tr("&List:"), m_list);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    m_item->setFocus();
    setMinimumWidth(360);
}

void QuickAdd::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // The line and the chooser leave Enter to the window, so it adds from either, once.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        addItem();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QuickAdd::addItem()
{
    const QString entry = m_list->currentText();
    // The default list goes to the callback as an empty name, not as the entry shown for it.
    const QString name = entry == lists::defaultEntry() ? QString() : entry;
    const QString refusal = m_adder(name, m_item->text());
    if (refusal.isEmpty()) {
        // Set before close(), so that code run by the closing already finds added() true.
        m_added = true;
        close();
        return;
    }
    // Said here, not in a box: the line keeps what was typed, to try again.
    m_message->setText(refusal);
    m_message->show();
}
