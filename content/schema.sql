-- Quelvanto database schema. The program never creates tables: the build turns this file
-- and seed.sql into data/bd.

CREATE TABLE language (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL
);

CREATE TABLE letter (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    id_language INTEGER NOT NULL
);

CREATE TABLE category (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    id_language INTEGER NOT NULL
);

CREATE TABLE word (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    fullName TEXT NOT NULL,
    image TEXT NOT NULL DEFAULT '',
    sign TEXT NOT NULL DEFAULT '',
    lips TEXT NOT NULL DEFAULT '',
    id_letter INTEGER NOT NULL
);

CREATE TABLE word_x_category (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    id_word INTEGER NOT NULL,
    id_category INTEGER NOT NULL,
    UNIQUE (id_word, id_category)
);

CREATE TABLE user (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    last_login TEXT,
    created_in TEXT
);

CREATE TABLE config (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    key TEXT NOT NULL,
    data INTEGER NOT NULL DEFAULT 0,
    id_user INTEGER NOT NULL DEFAULT 0,
    id_language INTEGER NOT NULL
);

-- The random draws filter letters by language and words by letter and category.
CREATE INDEX letter_language ON letter (id_language);
CREATE INDEX word_letter ON word (id_letter, fullName);
CREATE INDEX word_category_category ON word_x_category (id_category, id_word);
CREATE INDEX config_lookup ON config (id_user, id_language, key);

-- The letter of every word-category link, kept by the triggers below. Draws filtered by
-- categories read only the links of the chosen categories within one letter, instead of
-- every word of the letter or every link of the categories.
CREATE TABLE letter_x_category (
    id_letter INTEGER NOT NULL,
    id_category INTEGER NOT NULL,
    id_word INTEGER NOT NULL,
    PRIMARY KEY (id_letter, id_category, id_word)
) WITHOUT ROWID;
-- The triggers below that follow a removed or moved word look its links up by word.
CREATE INDEX letter_x_category_word ON letter_x_category (id_word);

CREATE TRIGGER link_added AFTER INSERT ON word_x_category BEGIN
    INSERT OR IGNORE INTO letter_x_category (id_letter, id_category, id_word)
        SELECT id_letter, NEW.id_category, NEW.id_word FROM word WHERE id = NEW.id_word;
END;

CREATE TRIGGER link_removed AFTER DELETE ON word_x_category BEGIN
    DELETE FROM letter_x_category WHERE id_word = OLD.id_word AND id_category = OLD.id_category;
END;

CREATE TRIGGER link_changed AFTER UPDATE OF id_word, id_category ON word_x_category BEGIN
    DELETE FROM letter_x_category WHERE id_word = OLD.id_word AND id_category = OLD.id_category;
    INSERT OR IGNORE INTO letter_x_category (id_letter, id_category, id_word)
        SELECT id_letter, NEW.id_category, NEW.id_word FROM word WHERE id = NEW.id_word;
END;

CREATE TRIGGER word_added AFTER INSERT ON word BEGIN
    INSERT OR IGNORE INTO letter_x_category (id_letter, id_category, id_word)
        SELECT NEW.id_letter, id_category, NEW.id FROM word_x_category WHERE id_word = NEW.id;
END;

CREATE TRIGGER word_moved AFTER UPDATE OF id, id_letter ON word BEGIN
    DELETE FROM letter_x_category WHERE id_word = OLD.id;
    INSERT OR IGNORE INTO letter_x_category (id_letter, id_category, id_word)
        SELECT NEW.id_letter, id_category, NEW.id FROM word_x_category WHERE id_word = NEW.id;
END;

CREATE TRIGGER word_removed AFTER DELETE ON word BEGIN
    DELETE FROM letter_x_category WHERE id_word = OLD.id;
END;

-- Every word of a letter at a dense position 0..n-1, and every link of a letter and category
-- likewise, kept by the triggers below: a draw picks a random position with two index
-- look-ups, whatever the number of candidates. A removed entry's hole takes the last one.
CREATE TABLE word_slot (
    id_letter INTEGER NOT NULL,
    slot INTEGER NOT NULL,
    id_word INTEGER NOT NULL,
    PRIMARY KEY (id_letter, slot)
) WITHOUT ROWID;
CREATE INDEX word_slot_word ON word_slot (id_word);

CREATE TABLE link_slot (
    id_letter INTEGER NOT NULL,
    id_category INTEGER NOT NULL,
    slot INTEGER NOT NULL,
    id_word INTEGER NOT NULL,
    PRIMARY KEY (id_letter, id_category, slot)
) WITHOUT ROWID;
CREATE INDEX link_slot_word ON link_slot (id_letter, id_category, id_word);

CREATE TRIGGER word_slot_added AFTER INSERT ON word BEGIN
    INSERT INTO word_slot (id_letter, slot, id_word)
        VALUES (NEW.id_letter, coalesce((SELECT max(slot) + 1 FROM word_slot
                                         WHERE id_letter = NEW.id_letter), 0), NEW.id);
END;

CREATE TRIGGER word_slot_removed AFTER DELETE ON word BEGIN
    UPDATE word_slot SET id_word = (SELECT id_word FROM word_slot WHERE id_letter = OLD.id_letter
                                    ORDER BY slot DESC LIMIT 1)
        WHERE id_letter = OLD.id_letter AND id_word = OLD.id;
    DELETE FROM word_slot WHERE id_letter = OLD.id_letter
        AND slot = (SELECT max(slot) FROM word_slot WHERE id_letter = OLD.id_letter);
END;

CREATE TRIGGER word_slot_moved AFTER UPDATE OF id, id_letter ON word BEGIN
    UPDATE word_slot SET id_word = (SELECT id_word FROM word_slot WHERE id_letter = OLD.id_letter
                                    ORDER BY slot DESC LIMIT 1)
        WHERE id_letter = OLD.id_letter AND id_word = OLD.id;
    DELETE FROM word_slot WHERE id_letter = OLD.id_letter
        AND slot = (SELECT max(slot) FROM word_slot WHERE id_letter = OLD.id_letter);
    INSERT INTO word_slot (id_letter, slot, id_word)
        VALUES (NEW.id_letter, coalesce((SELECT max(slot) + 1 FROM word_slot
                                         WHERE id_letter = NEW.id_letter), 0), NEW.id);
END;

CREATE TRIGGER link_slot_added AFTER INSERT ON letter_x_category BEGIN
    INSERT INTO link_slot (id_letter, id_category, slot, id_word)
        VALUES (NEW.id_letter, NEW.id_category,
                coalesce((SELECT max(slot) + 1 FROM link_slot WHERE id_letter = NEW.id_letter
                          AND id_category = NEW.id_category), 0), NEW.id_word);
END;

CREATE TRIGGER link_slot_removed AFTER DELETE ON letter_x_category BEGIN
    UPDATE link_slot SET id_word = (SELECT id_word FROM link_slot WHERE id_letter = OLD.id_letter
                                    AND id_category = OLD.id_category ORDER BY slot DESC LIMIT 1)
        WHERE id_letter = OLD.id_letter AND id_category = OLD.id_category
        AND id_word = OLD.id_word;
    DELETE FROM link_slot WHERE id_letter = OLD.id_letter AND id_category = OLD.id_category
        AND slot = (SELECT max(slot) FROM link_slot WHERE id_letter = OLD.id_letter
                    AND id_category = OLD.id_category);
END;

-- One row per finished item of an activity: what a child practised and how it went.
-- Presentation items ask nothing: their wrong_answers and revealed are NULL (seen only).
-- outcome: 'right' (at the first try), 'right-after-help', 'revealed', 'left' (no answer:
-- the menu, the child or the program changed) or 'seen' (a presentation). hints: the hint
-- code of each wrong try, comma-separated; the speeds (% of normal) and the hands' pace (ms)
-- the item used, NULL when it showed no such thing.
CREATE TABLE attempt (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    id_user INTEGER NOT NULL,
    id_word INTEGER NOT NULL,
    id_letter INTEGER NOT NULL,
    activity INTEGER NOT NULL,
    started_at TEXT,
    finished_at TEXT,
    wrong_answers INTEGER,
    revealed INTEGER,
    media TEXT NOT NULL DEFAULT '',
    outcome TEXT,
    hints TEXT NOT NULL DEFAULT '',
    sign_speed INTEGER,
    lips_speed INTEGER,
    hands_pace INTEGER,
    uid TEXT
);
-- An item sent again by a PC whose server never confirmed it is recognised by its id.
CREATE UNIQUE INDEX attempt_uid ON attempt (uid);
-- Both cover what the teacher's view reads, so a long record is read from the index alone.
CREATE INDEX attempt_user ON attempt (id_user, finished_at, outcome, media, hints, sign_speed, lips_speed);
CREATE INDEX attempt_word ON attempt (id_user, id_word, id_letter, outcome, finished_at, hints);

-- The review box of each word a child has missed, kept by the trigger below: a miss (a
-- wrong first answer or a reveal) puts it in box 1, a right first try on a due word one box
-- up (a right answer before the word is due changes nothing); box k is due again 2^(k-1)
-- days after that answer. An item left without an answer moves nothing.
CREATE TABLE review_box (
    id_user INTEGER NOT NULL,
    id_word INTEGER NOT NULL,
    id_letter INTEGER NOT NULL,
    box INTEGER NOT NULL,
    due_on TEXT NOT NULL,
    PRIMARY KEY (id_user, id_word)
) WITHOUT ROWID;
CREATE INDEX review_box_due ON review_box (id_user, id_letter, due_on);
CREATE INDEX review_box_word ON review_box (id_word);

CREATE TRIGGER attempt_answered AFTER INSERT ON attempt
WHEN NEW.outcome IN ('right', 'right-after-help', 'revealed') BEGIN
    INSERT OR REPLACE INTO review_box (id_user, id_word, id_letter, box, due_on)
        SELECT NEW.id_user, NEW.id_word, NEW.id_letter, 1, date(NEW.finished_at, '+1 days')
        WHERE NEW.outcome <> 'right';
    UPDATE review_box SET box = min(box + 1, 12),
                          due_on = date(NEW.finished_at, '+' || (1 << min(box, 11)) || ' days')
        WHERE id_user = NEW.id_user AND id_word = NEW.id_word AND NEW.outcome = 'right'
        AND due_on <= date(NEW.finished_at);
END;

CREATE TRIGGER review_word_removed AFTER DELETE ON word BEGIN
    DELETE FROM review_box WHERE id_word = OLD.id;
END;

CREATE TRIGGER review_word_moved AFTER UPDATE OF id_letter ON word BEGIN
    UPDATE review_box SET id_letter = NEW.id_letter WHERE id_word = NEW.id;
END;

-- The journal of word saves: a crash in the middle of one is finished or undone from here.
CREATE TABLE save_journal (token INTEGER PRIMARY KEY, letter_folder TEXT NOT NULL, committed INTEGER NOT NULL DEFAULT 0, intent TEXT NOT NULL);

-- The teachers of a single PC: a name and an Argon2id hash of the password, never the
-- password itself.
CREATE TABLE teacher (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    created_at TEXT NOT NULL
);

-- Who changed what through the teacher's tools, written with the change; newest is highest id.
CREATE TABLE change_log (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    teacher TEXT NOT NULL,
    changed_at TEXT NOT NULL,
    what TEXT NOT NULL
);

-- The migrations of the program bring older files up to this version.
PRAGMA user_version = 8;
