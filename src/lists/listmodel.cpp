/*
 * Keeps a list's text as lines and carries out each command on it as a step of edits, where an
 * edit names a place, the stretch that goes and the stretch that comes. Commands build their edits
 * and hand the step to done(), which applies it and then records it; moveLines() does both itself.
 * Undo and redo take a step from the history and apply it without recording it again. Edits run in
 * order, each place being that of the list as the edits before it left it. An empty stretch is one
 * empty string, and the list always keeps at least one line.
 */
#include "lists/listmodel.h"

#include "lists/donemark.h"
#include "lists/listsort.h"

#include <algorithm>

namespace lists {

namespace {

// An edit copies the lines of the chunks it touches, while locate() walks past the chunks before
// its line, so a smaller value makes edits cheaper and look-ups longer.
constexpr qsizetype chunkSize = 1024;

} // namespace

LineStore::Place LineStore::locate(qsizetype line) const
{
    Q_ASSERT(line >= 0 && line <= m_size);
    for (std::size_t chunk = 0; chunk < m_chunks.size(); ++chunk) {
        const qsizetype size = m_chunks[chunk].size();
        if (line < size)
            return {chunk, line};
        line -= size;
    }
    return {m_chunks.size() - 1, m_chunks.back().size()};
}

const QString &LineStore::at(qsizetype line) const
{
    const Place place = locate(line);
    return m_chunks[place.chunk].at(place.offset);
}

QStringList LineStore::mid(qsizetype first, qsizetype count) const
{
    QStringList lines;
    // Returns before locate(), which needs a chunk, so a store without lines gives an empty list.
    // stretch() also asks for zero lines when its two places are on neighbouring lines.
    if (count <= 0)
        return lines;
    lines.reserve(count);
    Place place = locate(first);
    while (lines.size() < count) {
        const QStringList &chunk = m_chunks[place.chunk];
        const qsizetype take = std::min(chunk.size() - place.offset, count - lines.size());
        lines.append(chunk.sliced(place.offset, take));
        place = {place.chunk + 1, 0};
    }
    return lines;
}

// 2500 lines become chunks of 1024, 1024 and 452. No lines make no chunk at all, so a chunk is
// never empty, which back() relies on.
void LineStore::appendChunks(const QStringList &lines, std::vector<QStringList> &to) const
{
    for (qsizetype at = 0; at < lines.size(); at += chunkSize)
        to.push_back(lines.mid(at, chunkSize));
}

void LineStore::assign(const QStringList &lines)
{
    m_chunks.clear();
    appendChunks(lines, m_chunks);
    m_size = lines.size();
}

void LineStore::splice(qsizetype first, qsizetype count, const QStringList &with)
{
    if (m_chunks.empty()) {
        assign(with);
        return;
    }
    // The chunks from the one holding the first line replaced to the one holding the last
    // are made again; a chunk of twice the usual size or more is cut.
    const Place from = locate(first);
    const Place to = count > 0 ? locate(first + count - 1) : from;
    const qsizetype toEnd = count > 0 ? to.offset + 1 : to.offset;
    QStringList joined = m_chunks[from.chunk].first(from.offset);
    joined.append(with);
    const QStringList &last = m_chunks[to.chunk];
    joined.append(last.sliced(std::min(toEnd, last.size())));
    std::vector<QStringList> made;
    if (joined.size() < 2 * chunkSize) {
        // When all the lines of the touched chunks go, no chunk takes their place, since an empty
        // one would break the rule chunks() states.
        if (!joined.isEmpty())
            made.push_back(std::move(joined));
    } else {
        appendChunks(joined, made);
    }
    const auto begin = m_chunks.begin() + std::ptrdiff_t(from.chunk);
    m_chunks.erase(begin, begin + std::ptrdiff_t(to.chunk - from.chunk + 1));
    // The position is worked out anew because erase() has invalidated `begin`.
    m_chunks.insert(m_chunks.begin() + std::ptrdiff_t(from.chunk),
                    std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    m_size += with.size() - count;
}

Stretch ListModel::stretch(ListPlace from, ListPlace to) const
{
    Q_ASSERT(from <= to && to <= end());
    if (from.line == to.line)
        return {m_lines.at(from.line).mid(from.column, to.column - from.column)};
    Stretch parts;
    parts.reserve(to.line - from.line + 1);
    parts.append(m_lines.at(from.line).mid(from.column));
    parts.append(m_lines.mid(from.line + 1, to.line - from.line - 1));
    parts.append(m_lines.at(to.line).left(to.column));
    return parts;
}

ListPlace ListModel::placeAt(qsizetype offset) const
{
    qsizetype line = 0;
    for (const QStringList &chunk : m_lines.chunks()) {
        for (const QString &text : chunk) {
            // Between the CR and the LF of a line end is at the line's end.
            if (offset <= text.size() + 1)
                return {line, std::min(offset, text.size())};
            offset -= text.size() + 2;
            ++line;
        }
    }
    return end();
}

qsizetype ListModel::offsetOf(ListPlace place) const
{
    qsizetype offset = place.column;
    qsizetype line = 0;
    for (const QStringList &chunk : m_lines.chunks()) {
        for (const QString &text : chunk) {
            if (line++ == place.line)
                return offset;
            offset += text.size() + 2;
        }
    }
    return offset;
}

// Each CR closes a line and the rest after the last one is a line too, so an empty text gives one
// empty line and a text ending in CR LF gives an empty last line. "a", CR, "b", LF, "c" gives "a"
// and "b", LF, "c".
QStringList lineViews(const QString &text)
{
    QStringList lines;
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype start = 0;
    // A lone LF is part of its line, as the file has it.
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != u'\r')
            continue;
        lines.append(QString::fromRawData(data + start, i - start));
        if (i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(QString::fromRawData(data + start, size - start));
    return lines;
}

// Splitting by bytes finds the same lines as splitting by characters, because the CR byte never
// occurs inside a multi-byte UTF-8 sequence.
QByteArrayList utf8TextLineViews(QByteArrayView utf8)
{
    QByteArrayList lines;
    const char *data = utf8.data();
    const qsizetype size = utf8.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] != '\r')
            continue;
        lines.append(QByteArray::fromRawData(data + start, i - start));
        if (i + 1 < size && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.append(QByteArray::fromRawData(data + start, size - start));
    return lines;
}

Stretch ListModel::keptLinesOf(const QString &text)
{
    // Each line is a view into the text, kept whole here: a list of many short lines costs a
    // pointer and a length a line, not an allocation of its own.
    m_texts.append(text);
    // The views point into the characters of the kept string. When m_texts grows it moves its
    // QString objects but not their characters, so views made earlier stay valid.
    return lineViews(m_texts.back());
}

void ListModel::setText(const QString &text)
{
    // The history and the lines may hold views into m_texts, so both are emptied before the texts
    // go. The counter, encoding and line end are left as they are.
    m_history.clear();
    m_lines.assign({});
    m_texts.clear();
    const Stretch lines = keptLinesOf(text);
    m_lines.assign(lines);
    m_length = lengthOf(lines);
}

void ListModel::apply(const ListEdit &edit)
{
    const ListPlace removedEnd = edit.removedEnd();
    // The edit must fit the list as it stands now, so edits applied out of their order are caught
    // here in debug builds.
    Q_ASSERT(stretch(edit.at, removedEnd) == edit.removed);
    m_length += lengthOf(edit.inserted) - lengthOf(edit.removed);
    if (edit.at == ListPlace{} && removedEnd == end()) {
        m_lines.assign(edit.inserted); // the strings shared, not copied
        return;
    }
    // The parts of the first and last line that stay are taken before the splice and joined to the
    // new lines: replacing columns 2 to 4 of "abcdef" with "X", "Y" gives "abX", "Yef". With a
    // single new line, front and back are the same string and it gets both.
    const QString prefix = m_lines.at(edit.at.line).left(edit.at.column);
    const QString suffix = m_lines.at(removedEnd.line).mid(removedEnd.column);
    Stretch replacement = edit.inserted;
    if (!prefix.isEmpty())
        replacement.front().prepend(prefix);
    if (!suffix.isEmpty())
        replacement.back().append(suffix);
    m_lines.splice(edit.at.line, removedEnd.line - edit.at.line + 1, replacement);
}

void ListModel::apply(const ListStep &step)
{
    for (const ListEdit &edit : step.edits)
        apply(edit);
    m_counter = step.counterAfter;
}

// The step is applied before it is recorded, and the copy returned is the one a view replays. A
// command that comes to nothing leaves no entry in the history.
std::optional<ListStep> ListModel::done(ListStep step)
{
    if (step.changesNothing())
        return std::nullopt;
    apply(step);
    m_history.push(step);
    return step;
}

std::optional<ListStep> ListModel::add(const QString &item)
{
    ListStep step{{}, m_counter, m_counter + 1};
    // The line end comes before the item only where there is text already and the counter does not
    // come to 1; after clear() the counter goes from 0 to 1 and the item starts the text.
    QString addition
        = !isEmpty() && step.counterAfter != 1 ? QStringLiteral("\r\n#  ") : QStringLiteral("#  ");
    addition += item;
    step.edits.push_back({end(), {QString()}, stretchOf(addition)});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::remove(ListPlace from, ListPlace to)
{
    if (to < from)
        std::swap(from, to);
    if (from == to)
        return std::nullopt;
    ListStep step{{}, m_counter, m_counter};
    // The one empty string stands for nothing put in; with it, apply() joins what is left of the
    // first and last line into one.
    step.edits.push_back({from, stretch(from, to), {QString()}});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::clear()
{
    ListStep step{{}, m_counter, 0};
    if (!isEmpty())
        step.edits.push_back({{}, m_lines.toList(), {QString()}, true});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::replaceText(const QString &text, int counter)
{
    ListStep step{{}, m_counter, counter};
    // The new lines are views, so the text is kept in m_texts first. It stays there until
    // setText(), as undo and redo may still need it.
    Stretch lines = keptLinesOf(text);
    if (Stretch shown = m_lines.toList(); lines != shown)
        step.edits.push_back({{}, std::move(shown), std::move(lines), true});
    return done(std::move(step));
}

namespace {

// More than this many changes are shown as a new text: each costs the box a layout of its own.
constexpr qsizetype mostChangesShown = 200;

} // namespace

// The changes are found against change.lines, so their `from` indexes the lines that
// replaceLines() later reads. The views into `before` are needed only during this call.
LinesChange linesChange(const QString &before, const QString &after)
{
    LinesChange change = linesChange(after, QList<LineChange>());
    change.changes = lineChanges(lineViews(before), change.lines);
    return change;
}

LinesChange linesChange(QString after, QList<LineChange> changes)
{
    LinesChange change;
    change.text = std::move(after);
    // Made from the member, not from the parameter just moved from, so that the views last as long
    // as the text beside them.
    change.lines = lineViews(change.text);
    change.changes = std::move(changes);
    // Only CR LF pairs count, plus one: "a", CR LF, "b" gives 2 and an empty text 1.
    change.counter = int(change.text.count(QLatin1String("\r\n")) + 1);
    return change;
}

std::optional<ListStep> ListModel::replaceLines(const LinesChange &change)
{
    if (change.changes.size() > mostChangesShown)
        return replaceText(change.text, change.counter);
    // Copies, so that the text they came from goes once it is shown.
    const auto taken = [&](qsizetype from, qsizetype count) {
        Stretch lines;
        lines.reserve(count);
        for (qsizetype i = from; i < from + count; ++i)
            lines.append(QString(change.lines.at(i).constData(), change.lines.at(i).size()));
        return lines;
    };
    ListStep step{{}, m_counter, change.counter};
    const qsizetype size = m_lines.size();
    // The last first, so that each edit's place is the same before the edits as after those done.
    for (auto c = change.changes.crbegin(); c != change.changes.crend(); ++c) {
        ListEdit edit;
        const Stretch removed = m_lines.mid(c->first, c->removed);
        const Stretch inserted = taken(c->from, c->inserted);
        if (c->removed > 0 && c->inserted > 0) {
            edit = {{c->first, 0}, removed, inserted};
        } else if (c->first + c->removed < size) {
            // Whole lines with the line end after them.
            edit = {{c->first, 0},
                    c->removed > 0 ? removed + QStringList{QString()} : Stretch{QString()},
                    c->inserted > 0 ? inserted + QStringList{QString()} : Stretch{QString()}};
        } else if (c->first > 0) {
            // At the end of the list: with the line end before them.
            edit = {{c->first - 1, m_lines.at(c->first - 1).size()},
                    c->removed > 0 ? QStringList{QString()} + removed : Stretch{QString()},
                    c->inserted > 0 ? QStringList{QString()} + inserted : Stretch{QString()}};
        } else {
            edit = {{}, removed, {QString()}};
        }
        step.edits.push_back(std::move(edit));
    }
    return done(std::move(step));
}

std::optional<ListStep> ListModel::recount(int counter)
{
    // A step without edits, so undoing or redoing it sets the counter alone.
    return done({{}, m_counter, counter});
}

std::optional<ListStep> ListModel::moveLines(qsizetype first, qsizetype count, qsizetype to)
{
    const qsizetype size = m_lines.size();
    // `to` counts lines with the moved ones taken out, so its highest value is size - count.
    // Moving the whole list allows only `to` 0, which equals `first` and is refused here; that
    // keeps `first - 1` below from going under 0.
    if (count <= 0 || first < 0 || first + count > size || to < 0 || to > size - count
        || to == first)
        return std::nullopt;
    const QStringList moved = m_lines.mid(first, count);
    ListStep step{{}, m_counter, m_counter};
    // A line end goes with the lines: the one after them, or before them at the end of the list.
    if (first + count < size)
        step.edits.push_back({{first, 0}, moved + QStringList{QString()}, {QString()}});
    else
        step.edits.push_back({{first - 1, m_lines.at(first - 1).size()},
                              QStringList{QString()} + moved,
                              {QString()}});
    apply(step.edits.back());
    if (to < m_lines.size())
        step.edits.push_back({{to, 0}, {QString()}, moved + QStringList{QString()}});
    else
        step.edits.push_back(
            {{to - 1, m_lines.at(to - 1).size()}, {QString()}, QStringList{QString()} + moved});
    apply(step.edits.back());
    // Recorded directly, since done() would apply both edits a second time.
    m_history.push(step);
    return step;
}

std::optional<ListStep> ListModel::replaceLine(qsizetype line, const QString &text)
{
    if (line < 0 || line >= m_lines.size() || m_lines.at(line) == text)
        return std::nullopt;
    ListStep step{{}, m_counter, m_counter};
    step.edits.push_back({{line, 0}, {m_lines.at(line)}, stretchOf(text)});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::sendLines(qsizetype first, qsizetype count, const QString &path)
{
    const qsizetype size = m_lines.size();
    if (count <= 0 || first < 0 || first + count > size)
        return std::nullopt;
    const QStringList sent = m_lines.mid(first, count);
    // The path and lines travel with the step so that undoAcross() and redoAcross() can change the
    // other file too. Nothing is written here: moveToList() has appended the lines to that file
    // before it calls this.
    ListStep step{{}, m_counter, m_counter, SentLines{path, sent}};
    // A line end goes with the lines: the one after them, or before them at the end of the list.
    if (first + count < size)
        step.edits.push_back({{first, 0}, sent + QStringList{QString()}, {QString()}});
    else if (first > 0)
        step.edits.push_back({{first - 1, m_lines.at(first - 1).size()},
                              QStringList{QString()} + sent,
                              {QString()}});
    else
        step.edits.push_back({{}, sent, {QString()}});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::sortItems()
{
    Stretch shown = m_lines.toList();
    Stretch sorted = sortedLines(shown);
    if (sorted == shown)
        return std::nullopt;
    ListStep step{{}, m_counter, m_counter};
    step.edits.push_back({{}, std::move(shown), std::move(sorted), true});
    return done(std::move(step));
}

std::optional<ListStep> ListModel::undo()
{
    // The history hands back the step to apply now. It goes to apply(), not done(), as recording
    // it would make the undo a new command.
    std::optional<ListStep> step = m_history.undo();
    if (step)
        apply(*step);
    return step;
}

std::optional<ListStep> ListModel::redo()
{
    std::optional<ListStep> step = m_history.redo();
    if (step)
        apply(*step);
    return step;
}

// A first pass collects the items and learns whether all are done, and a second makes the edits.
// For done, open, done only the middle one is marked; for three done ones each mark is taken off.
// With `doneHidden` no done item is collected, so the rest are marked.
std::optional<ListStep> ListModel::toggleDone(qsizetype first, qsizetype last, bool doneHidden)
{
    first = std::max<qsizetype>(first, 0);
    last = std::min(last, m_lines.size() - 1);
    std::vector<qsizetype> items;
    bool allDone = true;
    for (qsizetype line = first; line <= last; ++line) {
        const QString &text = m_lines.at(line);
        if (!isItem(text) || (doneHidden && isDoneItem(text)))
            continue;
        items.push_back(line);
        allDone = allDone && isDoneItem(text);
    }
    ListStep step{{}, m_counter, m_counter};
    const Stretch none{QString()};
    const Stretch mark{doneMark.toString()};
    for (const qsizetype line : items) {
        // Skips items that are already in the state wanted. The edits stay within their own lines,
        // so none shifts the place of another.
        if (isDoneItem(m_lines.at(line)) == !allDone)
            continue;
        const ListPlace at{line, itemPrefix.size()};
        step.edits.push_back(allDone ? ListEdit{at, mark, none} : ListEdit{at, none, mark});
    }
    return done(std::move(step));
}

std::optional<ListStep> ListModel::removeDone()
{
    const qsizetype size = m_lines.size();
    std::vector<std::pair<qsizetype, qsizetype>> runs; // [first, end) of done lines, last first
    for (qsizetype line = size - 1; line >= 0; --line) {
        if (!isDoneItem(m_lines.at(line)))
            continue;
        if (!runs.empty() && runs.back().first == line + 1)
            runs.back().first = line;
        else
            runs.push_back({line, line + 1});
    }
    if (runs.empty())
        return std::nullopt;
    ListStep step{{}, m_counter, m_counter};
    // Many runs are taken as one edit of the whole text, so that a view shows the rest afresh
    // instead of making as many edits as there are runs.
    constexpr std::size_t mostRuns = 256;
    if (runs.size() > mostRuns) {
        QStringList kept;
        kept.reserve(size);
        for (const QStringList &chunk : m_lines.chunks()) {
            for (const QString &line : chunk) {
                if (!isDoneItem(line))
                    kept.append(line);
            }
        }
        if (kept.isEmpty())
            kept.append(QString());
        step.edits.push_back({{}, m_lines.toList(), std::move(kept), true});
        return done(std::move(step));
    }
    // From the last run up, so that each edit's place is still that of the list before.
    for (const auto &[first, end] : runs) {
        const QStringList lines = m_lines.mid(first, end - first);
        if (end < size)
            step.edits.push_back({{first, 0}, lines + QStringList{QString()}, {QString()}});
        else if (first > 0)
            step.edits.push_back({{first - 1, m_lines.at(first - 1).size()},
                                  QStringList{QString()} + lines,
                                  {QString()}});
        else
            step.edits.push_back({{}, lines, {QString()}});
    }
    return done(std::move(step));
}

std::optional<ListStep> ListModel::removeShown(ListPlace from, ListPlace to)
{
    if (to < from)
        std::swap(from, to);
    // The shown stretches between the hidden lines: whole lines go with their line ends, so
    // the hidden line takes their place; a stretch that begins inside a line ends before the
    // line end, so nothing is joined to a hidden line.
    std::vector<std::pair<ListPlace, ListPlace>> parts;
    ListPlace start = from;
    for (qsizetype line = from.line; line <= to.line; ++line) {
        if (!isDoneItem(m_lines.at(line)))
            continue;
        if (start.line < line) {
            const ListPlace end = start.column == 0
                                      ? ListPlace{line, 0}
                                      : ListPlace{line - 1, m_lines.at(line - 1).size()};
            // A stretch that starts at the very end of its line, just before a hidden one, is
            // empty and is left out.
            if (start < end)
                parts.push_back({start, end});
        }
        // The next stretch starts after the hidden line. This may be one past the last line of the
        // list, which the check after the loop keeps from being used.
        start = {line + 1, 0};
    }
    if (start.line <= to.line && start < to)
        parts.push_back({start, to});
    // The last part goes first, so the places of the earlier parts still hold when their edits are
    // applied.
    ListStep step{{}, m_counter, m_counter};
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        step.edits.push_back({part->first, stretch(part->first, part->second), {QString()}});
    return done(std::move(step));
}

qsizetype ListModel::doneCount() const
{
    qsizetype count = 0;
    // Goes through the chunks directly, as at() would search from the first chunk again for each
    // line.
    for (const QStringList &chunk : m_lines.chunks())
        count += std::count_if(chunk.cbegin(), chunk.cend(),
                               [](const QString &line) { return isDoneItem(line); });
    return count;
}

} // namespace lists
