#pragma once

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;
class PictureButton;
namespace language {
struct Captions;
}

/**
 * The working window's controls, built and placed as designed (in twips, with the designed
 * fonts and colours) and named by their designer names, which are their objectNames too.
 * What they do is the window's wiring; how the locked editing looks is theirs.
 */
class FormControls
{
public:
    /** Builds every control on the window and gives the window its designed size. */
    void build(QWidget *form);
    /** Add, Remove, Clear and the item box, unlocked or locked (then greyed). */
    void setEditingEnabled(bool enabled);
    /**
     * While a list loads or merges: nothing adds, removes, picks or makes lists, but typing
     * goes on in the item box; released, the editing is as setEditingEnabled() left it.
     */
    void holdList(bool held);
    /** The captions of the buttons, the labels and the window, in one language. */
    void showCaptions(const language::Captions &captions);

    QListWidget *List1 = nullptr;
    QPushButton *Command10 = nullptr;
    QPushButton *Command9 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *Command7 = nullptr;
    QPlainTextEdit *Text3 = nullptr;
    QLabel *Label5 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *Shape1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    PictureButton *Command6 = nullptr;
    PictureButton *Command5 = nullptr;
    PictureButton *Command4 = nullptr;
    PictureButton *Command3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label6 = nullptr;
    QFrame *Line1[2] = {};
    QTimer *Timer1 = nullptr;
};
