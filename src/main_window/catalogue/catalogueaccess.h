#pragma once

class QAbstractScrollArea;
class QEvent;
class QLabel;
class QListWidget;

// The catalogue and the counter as screen readers and the keyboard reach them.
namespace catalogueaccess {

/**
 * Screen readers see the catalogue's entries as list items that know their place ("3 of 12"),
 * and only the entry the keyboard is on, while the catalogue has the focus, as focused.
 */
void exposeCatalogue(QListWidget *catalogue);

/** A text box alone says it has the focus, not its page too. */
void exposeTextBox(QAbstractScrollArea *box);

/** The counter is read with what it counts: "3 tasks". */
void exposeCounter(QLabel *counter);

/**
 * Shift+F10 opens the catalogue's menu at its current entry, as the Menu key does; true when
 * the event was that key.
 */
bool openMenuByKey(QListWidget *catalogue, QEvent *event);

} // namespace catalogueaccess
