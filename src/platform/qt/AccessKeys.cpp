/*
 * Works out and applies the access keys of captions shown together. Of finds the key a caption
 * already has, Given adds one to each caption without, and GiveIn applies Given to the
 * non-separator items of a menu or menu bar. SetCaption stores the key-less caption in a property
 * that GiveIn reads back, so the keys can be given anew whenever one caption of the group changes.
 */
#include "platform/qt/AccessKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QVariant>
#include <QWidget>

namespace {

// The caption as set, before its access key was given.
constexpr const char* CaptionProperty = "Caption";

QString CaptionOf(const QAction& item)
{
    const QVariant caption = item.property(CaptionProperty);
    // An item never set through SetCaption counts with its current text, which may already carry a
    // key.
    return caption.isValid() ? caption.toString() : item.text();
}

}  // namespace

namespace AccessKeys {

QChar Of(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        // "&&" stands for an ampersand.
        if (caption.at(i + 1) != QLatin1Char('&')) return caption.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

QStringList Given(const QStringList& captions)
{
    QSet<QChar> taken;
    for (const QString& caption : captions)
        if (const QChar key = Of(caption); !key.isNull()) taken.insert(key);
    QStringList given;
    given.reserve(captions.size());
    // Keys go out in the group's order and join taken, so an earlier caption wins a letter. With
    // "Open" and "&Options", O is taken and the first becomes "O&pen". A caption with no free
    // letter or digit stays unchanged.
    for (QString text : captions) {
        if (Of(text).isNull()) {
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text.at(i) == QLatin1Char('&')) {
                    ++i;
                    continue;
                }
                const QChar letter = text.at(i).toUpper();
                if (!text.at(i).isLetterOrNumber() || taken.contains(letter)) continue;
                taken.insert(letter);
                text.insert(i, QLatin1Char('&'));
                break;
            }
        }
        given.push_back(text);
    }
    return given;
}

void SetCaption(QAction& item, const QString& caption)
{
    // Compared with the stored caption, not the text, which may carry a given key.
    if (item.property(CaptionProperty) == caption) return;
    item.setProperty(CaptionProperty, caption);
    item.setText(caption);
    // Windows that only take its shortcut show no caption.
    for (QObject* shownIn : item.associatedObjects())
        if (qobject_cast<QMenu*>(shownIn) || qobject_cast<QMenuBar*>(shownIn)) GiveIn(*static_cast<QWidget*>(shownIn));
}

void GiveIn(QWidget& menu)
{
    QList<QAction*> items;
    QStringList captions;
    for (QAction* item : menu.actions()) {
        if (item->isSeparator()) continue;
        items.push_back(item);
        captions.push_back(CaptionOf(*item));
    }
    const QStringList given = Given(captions);
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->text() != given[i]) items[i]->setText(given[i]);
}

}  // namespace AccessKeys
