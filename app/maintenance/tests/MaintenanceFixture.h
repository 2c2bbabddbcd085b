// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers the maintenance tests share: reading and changing the test
// store behind the screen's back.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// One connection to a store file for the duration of a check.
class StoreProbe
{
public:
    explicit StoreProbe(const QString &path)
        : m_name(QStringLiteral("probe-%1").arg(reinterpret_cast<quintptr>(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~StoreProbe()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    StoreProbe(const StoreProbe &) = delete;
    StoreProbe &operator=(const StoreProbe &) = delete;

    // The first value of the first row, or an invalid value.
    QVariant value(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        if (!query.exec(sql) || !query.next())
            return {};
        return query.value(0);
    }
    bool exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_name, false));
        return query.exec(sql);
    }
    int count(const QString &where)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + where).toInt();
    }

private:
    QString m_name;
};
