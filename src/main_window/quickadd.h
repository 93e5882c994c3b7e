#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

/**
 * The quick-add window: one item line and a list chooser. Enter adds the item as `--add`
 * does (to the window open on the folder, or to the file) and closes; Escape closes. A
 * refusal is said in the window, which stays open.
 */
class QuickAdd : public QWidget
{
    Q_OBJECT

public:
    /** The outcome of adding: empty when added, else why not. */
    using Adder = std::function<QString(const QString &listName, const QString &item)>;

    QuickAdd(const QStringList &listNames, const QString &chosen, Adder adder,
             QWidget *parent = nullptr);

    /** Whether an item was added before the window closed. */
    bool added() const { return m_added; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addItem();

    QLineEdit *m_item = nullptr;
    QComboBox *m_list = nullptr;
    QLabel *m_message = nullptr;
    Adder m_adder;
    bool m_added = false;
};
