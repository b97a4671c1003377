-- The database merge in pure SQL, as the benchmark's reference for what SQLite itself
-- needs for the same work. Run by the sqlite3 tool on a copy of the local database,
-- after ".backup" of that copy and an integrity check of the backup (as the program
-- checks its own), with the second database attached as db2.
-- Same rules as the program's merge: only adds; a game is known by its crc; a cheat
-- is known when its game already has one with the very same code text; cheats come in
-- the second file's order, are added disabled, and one given twice is added once.
BEGIN;
INSERT INTO main.`Games`
    SELECT g.name, g.crc FROM db2.`Games` AS g
    WHERE NOT EXISTS (SELECT 1 FROM main.`Games` AS m WHERE m.crc = g.crc);
INSERT INTO main.`Cheats`
    SELECT null, c.crc, c.desc, c.lines, '' FROM db2.`Cheats` AS c
    WHERE c.id IN (SELECT min(id) FROM db2.`Cheats` GROUP BY crc, lines)
      AND NOT EXISTS (SELECT 1 FROM main.`Cheats` AS m
                      WHERE m.crc = c.crc AND m.lines = c.lines)
    ORDER BY c.id;
COMMIT;
