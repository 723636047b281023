-- Quelvanto's roles on a school's PostgreSQL server. Run once, as a superuser, before the
-- school's database is created (roles belong to the whole server):
--
--     sudo -u postgres psql -v ON_ERROR_STOP=1 -f /usr/share/quelvanto/roles.sql
--
-- Running it again changes nothing. None of these roles can log in: the school's IT makes
-- the logins and puts each in one of them (see the README, "Para el encargado de informática").
--
-- quelvanto_owner      owns the database and its tables. Quelvanto creates and updates the
--                      tables (at its first start and after each update of the program) only
--                      when it starts with a login of this role; it then gives the two roles
--                      below their rights on every table, old and new.
-- quelvanto_classroom  the classroom PCs: read words, letters, languages, categories, users
--                      and settings; write the children's record and review (attempt,
--                      review_box). Nothing else.
-- quelvanto_teacher    one login per teacher: everything the teacher's tools do (words,
--                      letters, categories, users, settings, the change log).

DO $$
DECLARE
    role text;
BEGIN
    FOREACH role IN ARRAY ARRAY['quelvanto_owner', 'quelvanto_classroom', 'quelvanto_teacher']
    LOOP
        IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = role) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', role);
        END IF;
    END LOOP;
END
$$;
