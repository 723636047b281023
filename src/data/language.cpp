/*
 * Loads a language row by id and builds the folder of its media under the current location's media
 * tree; resolve() lets an owner keep or replace the Language a raw pointer refers to.
 */
#include "language.h"

#include "datalocation.h"
#include "sql.h"

namespace Language {

bool Language::loadById(int languageId)
{
    QSqlQuery query(Sql::connection());
    Sql::exec(query, "SELECT id, name FROM language WHERE id = :id", {{":id", languageId}});
    if (!Sql::first(query))
        return false;
    id = query.value(0).toInt();
    name = query.value(1).toString();
    return true;
}

QString Language::mediaPath() const
{
    return DataLocation::current().mediaRoot() + "languages/" + name + "/";
}

void resolve(int languageId, Language *&language, std::shared_ptr<Language> &own)
{
    // The current language is kept when its id already matches; otherwise a fresh one is loaded
    // and kept alive by own, or both are cleared when no row matches.
    if (language && language->id == languageId)
        return;
    auto loaded = std::make_shared<Language>();
    if (loaded->loadById(languageId)) {
        own = loaded;
        language = loaded.get();
    } else {
        own.reset();
        language = nullptr;
    }
}

} // namespace Language
