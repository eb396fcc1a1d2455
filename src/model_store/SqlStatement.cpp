/*
 * Every builder appends to both texts in step: Written gets the value written in, and Placeholders
 * gets $n, numbered by the value's position.
 */
#include "model_store/SqlStatement.h"

#include "model_store/SqlText.h"

CSqlStatement& CSqlStatement::Sql(const QString& sql)
{
    m_Written += sql;
    m_Placeholders += sql;
    return *this;
}

CSqlStatement& CSqlStatement::Bound(Value value, const QString& written)
{
    m_Values.push_back(std::move(value));
    m_Written += written;
    // After the push, the size is the new value's number counted from 1, so the third value
    // becomes $3.
    m_Placeholders += u'$' + QString::number(m_Values.size());
    return *this;
}

CSqlStatement& CSqlStatement::Int(qint64 value)
{
    return Bound(value, CSqlText::Int(value));
}

CSqlStatement& CSqlStatement::Text(const QString& value)
{
    return Bound(value, u'\'' + CSqlText::Text(value) + u'\'');
}

CSqlStatement& CSqlStatement::Real(double value, const QString& written)
{
    return Bound(value, written);
}
