-- The tables every bank file starts with, in the bank's own dialect (the
-- program translates it for SQLite). Program tables are made one per
-- category, named by the category's GUID.
CREATE TABLE info(item_name TEXT(50) PRIMARY KEY, item_value TEXT(255));
CREATE TABLE category(cat_id COUNTER(1) PRIMARY KEY, cat_guid TEXT(50) NOT NULL UNIQUE, locked YESNO DEFAULT False,
                      name TEXT(50), attribute LONG DEFAULT 0, reserve TEXT(50));
