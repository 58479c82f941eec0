#include "Platform/RegistryStore.h"

#include "Platform/Installation.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include <algorithm>

// Layout of the INI file
// ----------------------
// Every registry key is a QSettings group below the group of its hive:
// "HKEY_LOCAL_MACHINE/SOFTWARE/ODBC/ODBC.INI/DBKOVAQEL". Key components and
// value names are escaped so that they never contain "/" (QSettings' group
// separator): "%" becomes "%25", "/" becomes "%2F", and the empty value name
// (a key's default value) is written as a lone "%".
//
// Each key holds a marker entry, kMarker, which no escaped value name can
// equal. It makes a key without values exist and holds the names of the key's
// values in the order they were first written (escaped names joined by "/"),
// since QSettings itself only knows sorted keys.
//
// Text values are stored as they are; 32-bit numbers as "dword:" followed by
// eight hexadecimal digits. A text that itself begins with "dword:" or "sz:"
// is stored behind an "sz:" prefix, so that the two kinds never mix.

namespace Platform {

namespace {

const QString kMarker = QStringLiteral("%key");
const QString kDwordPrefix = QStringLiteral("dword:");
const QString kTextPrefix = QStringLiteral("sz:");

QMutex &locationMutex()
{
    static QMutex m;
    return m;
}

QString &explicitLocation()
{
    static QString path;
    return path;
}

QString hiveGroup(Hive hive)
{
    return hive == Hive::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                      : QStringLiteral("HKEY_CURRENT_USER");
}

QString escapeName(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("%");
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('%'))
            out += QLatin1String("%25");
        else if (c == QLatin1Char('/'))
            out += QLatin1String("%2F");
        else
            out += c;
    }
    return out;
}

QString unescapeName(const QString &escaped)
{
    if (escaped == QLatin1String("%"))
        return QString();
    QString out;
    out.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped.at(i) == QLatin1Char('%') && i + 2 < escaped.size()) {
            const QStringView code = QStringView(escaped).mid(i + 1, 2);
            if (code == QLatin1String("25")) {
                out += QLatin1Char('%');
                i += 2;
                continue;
            }
            if (code.compare(QLatin1String("2F"), Qt::CaseInsensitive) == 0) {
                out += QLatin1Char('/');
                i += 2;
                continue;
            }
        }
        out += escaped.at(i);
    }
    return out;
}

// The QSettings group of a key: the hive, then each non-empty component of
// the "\"-separated key name.
QString groupOf(Hive hive, const QString &key)
{
    QString group = hiveGroup(hive);
    const QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        group += QLatin1Char('/') + escapeName(part);
    return group;
}

QStringList componentsOf(const QString &key)
{
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// One QSettings per call on the store's file, so that every call sees the
// file as it is.
struct Store {
    QSettings settings;
    Store() : settings(RegistryStore::location(), QSettings::IniFormat) {}
    bool commit()
    {
        settings.sync();
        return settings.status() == QSettings::NoError;
    }
};

QStringList orderOf(QSettings &s, const QString &group)
{
    const QString stored = s.value(group + QLatin1Char('/') + kMarker).toString();
    return stored.isEmpty() ? QStringList() : stored.split(QLatin1Char('/'));
}

void setOrder(QSettings &s, const QString &group, const QStringList &escapedNames)
{
    s.setValue(group + QLatin1Char('/') + kMarker, escapedNames.join(QLatin1Char('/')));
}

bool groupExists(QSettings &s, const QString &group)
{
    if (s.contains(group + QLatin1Char('/') + kMarker))
        return true;
    s.beginGroup(group);
    const bool any = !s.allKeys().isEmpty();
    s.endGroup();
    return any;
}

// Writes the markers of the key and of each missing parent.
void ensureKey(QSettings &s, Hive hive, const QString &key)
{
    QString group = hiveGroup(hive);
    for (const QString &part : componentsOf(key)) {
        group += QLatin1Char('/') + escapeName(part);
        if (!s.contains(group + QLatin1Char('/') + kMarker))
            setOrder(s, group, QStringList());
    }
}

bool writeValue(Hive hive, const QString &key, const QString &name, const QString &stored)
{
    Store store;
    QSettings &s = store.settings;
    if (s.status() != QSettings::NoError)
        return false;  // never rewrite a file that could not be read
    ensureKey(s, hive, key);
    const QString group = groupOf(hive, key);
    const QString escaped = escapeName(name);
    QStringList order = orderOf(s, group);
    if (!order.contains(escaped)) {
        order.append(escaped);
        setOrder(s, group, order);
    }
    s.setValue(group + QLatin1Char('/') + escaped, stored);
    return store.commit();
}

QVariant decodeValue(const QVariant &raw)
{
    const QString text = raw.toString();
    if (text.startsWith(kDwordPrefix)) {
        bool ok = false;
        const quint32 number = QStringView(text).mid(kDwordPrefix.size()).toUInt(&ok, 16);
        if (ok)
            return QVariant::fromValue<quint32>(number);
        return text;
    }
    if (text.startsWith(kTextPrefix))
        return text.mid(kTextPrefix.size());
    return text;
}

}  // namespace

void RegistryStore::setLocation(const QString &iniPath)
{
    QMutexLocker lock(&locationMutex());
    explicitLocation() = iniPath;
}

QString RegistryStore::location()
{
    {
        QMutexLocker lock(&locationMutex());
        if (!explicitLocation().isEmpty())
            return explicitLocation();
    }
    return settingsFolder() + QStringLiteral("/registry.ini");
}

bool RegistryStore::keyExists(Hive hive, const QString &key)
{
    if (componentsOf(key).isEmpty())
        return true;  // the hive itself
    Store store;
    return groupExists(store.settings, groupOf(hive, key));
}

bool RegistryStore::createKey(Hive hive, const QString &key)
{
    Store store;
    if (store.settings.status() != QSettings::NoError)
        return false;
    ensureKey(store.settings, hive, key);
    return store.commit();
}

bool RegistryStore::hasValue(Hive hive, const QString &key, const QString &name)
{
    Store store;
    return store.settings.contains(groupOf(hive, key) + QLatin1Char('/') + escapeName(name));
}

QVariant RegistryStore::value(Hive hive, const QString &key, const QString &name)
{
    Store store;
    const QString path = groupOf(hive, key) + QLatin1Char('/') + escapeName(name);
    if (!store.settings.contains(path))
        return QVariant();
    return decodeValue(store.settings.value(path));
}

bool RegistryStore::setText(Hive hive, const QString &key, const QString &name, const QString &text)
{
    const bool needsPrefix = text.startsWith(kDwordPrefix) || text.startsWith(kTextPrefix);
    return writeValue(hive, key, name, needsPrefix ? kTextPrefix + text : text);
}

bool RegistryStore::setDword(Hive hive, const QString &key, const QString &name, quint32 number)
{
    return writeValue(hive, key, name,
                      kDwordPrefix + QStringLiteral("%1").arg(number, 8, 16, QLatin1Char('0')));
}

bool RegistryStore::removeValue(Hive hive, const QString &key, const QString &name)
{
    Store store;
    QSettings &s = store.settings;
    if (s.status() != QSettings::NoError)
        return false;  // never rewrite a file that could not be read
    const QString group = groupOf(hive, key);
    const QString escaped = escapeName(name);
    if (!s.contains(group + QLatin1Char('/') + escaped))
        return false;
    s.remove(group + QLatin1Char('/') + escaped);
    QStringList order = orderOf(s, group);
    order.removeAll(escaped);
    setOrder(s, group, order);  // the key stays, as in the registry
    return store.commit();
}

QStringList RegistryStore::valueNames(Hive hive, const QString &key)
{
    Store store;
    QSettings &s = store.settings;
    const QString group = groupOf(hive, key);
    const QStringList order = orderOf(s, group);
    s.beginGroup(group);
    QStringList present = s.childKeys();
    s.endGroup();
    present.removeAll(kMarker);

    QStringList names;
    for (const QString &escaped : order) {
        if (present.removeAll(escaped) > 0)
            names.append(unescapeName(escaped));
    }
    // Values the marker does not list (a file edited by hand) follow in
    // QSettings' own order.
    for (const QString &escaped : present)
        names.append(unescapeName(escaped));
    return names;
}

QStringList RegistryStore::subKeys(Hive hive, const QString &key)
{
    Store store;
    QSettings &s = store.settings;
    s.beginGroup(groupOf(hive, key));
    const QStringList groups = s.childGroups();
    s.endGroup();
    QStringList names;
    names.reserve(groups.size());
    for (const QString &g : groups)
        names.append(unescapeName(g));
    // The registry lists sub-keys alphabetically, without regard to case.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

bool RegistryStore::flush()
{
    Store store;
    return store.commit();
}

namespace odbc {

QStringList dataSourceNames()
{
    QStringList names = RegistryStore::valueNames(Hive::LocalMachine, kDataSourcesKey);
    for (const QString &name : RegistryStore::valueNames(Hive::CurrentUser, kDataSourcesKey)) {
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

QString databaseFileOf(const QString &dsn)
{
    if (dsn.isEmpty())
        return QString();
    const QString key = dataSourceKey(dsn);
    for (Hive hive : {Hive::LocalMachine, Hive::CurrentUser}) {
        const QVariant v = RegistryStore::value(hive, key, QStringLiteral("DBQ"));
        if (v.isValid())
            return v.toString();
    }
    return QString();
}

}  // namespace odbc

}  // namespace Platform
