#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

// One element of an Open-PSA MEF file as read: name, attributes, text, children and where it
// stands. Files are read whole into these before any meaning is given to them, so definitions
// may come in any order and across files.
class CMefElement
{
public:
    QString Name;
    QHash<QString, QString> Attributes;
    QString Text;
    QString File;
    qint64 Line = 0;
    std::vector<std::unique_ptr<CMefElement>> Children;

    QString Attribute(const QString& name) const { return Attributes.value(name); }
    bool Has(const QString& name) const { return Attributes.contains(name); }
    // A label or attributes element, which gives no definition its meaning.
    bool IsDecoration() const
    {
        return Name == QLatin1String("label") || Name == QLatin1String("attributes");
    }
    // The text of the element's label, trimmed; empty when it has none.
    QString Label() const;
    // "FILE, line N".
    QString Place() const;
    // "<NAME> in FILE, line N".
    QString Where() const;

    // Attribute values are trimmed, as peers read them. Deeper nesting is refused: the readers give
    // elements meaning by recursion.
    static constexpr int MaxDepth = 256;
    // The file's root element; null with error set for a file that is no well-formed XML or
    // nests too deep.
    static std::unique_ptr<CMefElement> Parse(const QByteArray& xml, const QString& file,
                                              QString& error);
};
