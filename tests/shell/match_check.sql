-- The saved match in settings.db agrees with itself and with its map: one line per problem, none
-- when it is sound. Run on the store with sqlite3; @MAP@ is the map file of the stored map number.
-- Every rule follows from a frame's end: the game writes the keys of a change in the same frame.
CREATE TEMP TABLE kinds(name TEXT);
INSERT INTO kinds VALUES ('Wood Tower'), ('Stone Tower'), ('Snow Tower'), ('Water Tower'), ('Fire Tower'),
  ('Laser Tower'), ('Bomb Tower'), ('Lightning Tower'), ('Random Tower'), ('Half Tower'), ('Money Tower');
CREATE TEMP TABLE places AS
  SELECT CAST(key AS INTEGER) AS i, json_extract(value, '$.name') AS name
  FROM json_each(readfile('@MAP@'), '$.places');
-- Tower keys "<place index><kind>".
CREATE TEMP TABLE towers AS
  SELECT s.key AS key, k.name AS kind, CAST(substr(s.key, 1, length(s.key) - length(k.name)) AS INTEGER) AS idx,
         s.type AS type, s.value AS v
  FROM settings s JOIN kinds k ON substr(s.key, -length(k.name)) = k.name
  WHERE length(s.key) > length(k.name)
    AND substr(s.key, 1, length(s.key) - length(k.name)) NOT GLOB '*[^0-9]*';
CREATE TEMP TABLE counts AS
  SELECT (SELECT value FROM settings WHERE key = 'load') AS load,
         coalesce((SELECT value FROM settings WHERE key = 'unrock_count' AND type = 'int'), 0) AS unrock;
-- Place keys "<n>unrock_place" for n in 1..unrock_count: the bought places.
CREATE TEMP TABLE bought AS
  SELECT CAST(substr(key, 1, length(key) - 12) AS INTEGER) AS n, value AS idx, type
  FROM settings
  WHERE substr(key, -12) = 'unrock_place' AND length(key) > 12 AND substr(key, 1, length(key) - 12) NOT GLOB '*[^0-9]*'
    AND CAST(substr(key, 1, length(key) - 12) AS INTEGER) BETWEEN 1 AND (SELECT unrock FROM counts);

SELECT 'the map file has no places: ' || '@MAP@' WHERE (SELECT count(*) FROM places) = 0;
SELECT key || ' is stored as ' || type || ', not int' FROM settings
  WHERE type <> 'int' AND key IN ('load', 'gamelevel', 'current_level', 'life', 'money', 'unrock_count');
SELECT 'load is ' || load FROM counts WHERE load NOT IN (0, 1);
-- A started match wrote all of these in the frame that set load to 1.
SELECT 'load is 1 but ' || k.key || ' is missing'
  FROM (SELECT 'current_level' AS key UNION ALL SELECT 'life' UNION ALL SELECT 'money'
        UNION ALL SELECT 'unrock_count' UNION ALL SELECT 'gamelevel') k
  WHERE (SELECT load FROM counts) = 1 AND k.key NOT IN (SELECT key FROM settings);
SELECT 'load is 1 but there are ' || count(*) || ' tower keys, not 1100' FROM towers
  HAVING (SELECT load FROM counts) = 1 AND count(*) <> 1100;
SELECT 'gamelevel ' || value || ' is no map' FROM settings WHERE key = 'gamelevel' AND value NOT BETWEEN 0 AND 8;
SELECT 'current_level ' || value || ' is below 1' FROM settings WHERE key = 'current_level' AND value < 1;
SELECT 'life ' || value || ' is above 100' FROM settings WHERE key = 'life' AND value > 100;
-- Money only goes below 0 through a robbing hit on money above 0, which takes 100.
SELECT 'money ' || value || ' is below -99' FROM settings WHERE key = 'money' AND value < -99;

SELECT 'tower key ' || key || ' holds ' || quote(v) || ', neither its place ' || idx || ' nor 100'
  FROM towers WHERE type <> 'int' OR (v <> idx AND v <> 100);
SELECT 'place ' || v || ' holds ' || count(*) || ' towers: ' || group_concat(kind, ', ')
  FROM towers WHERE v <> 100 AND v = idx GROUP BY v HAVING count(*) > 1;
SELECT 'tower ' || key || ' stands on place ' || v || ', which the map does not have'
  FROM towers WHERE v <> 100 AND v = idx AND v NOT IN (SELECT i FROM places);
SELECT 'tower ' || t.key || ' stands on place ' || t.v || ' ("' || p.name || '"), neither open nor bought'
  FROM towers t JOIN places p ON p.i = t.v
  WHERE t.v <> 100 AND t.v = t.idx AND p.name <> '' AND t.v NOT IN (SELECT idx FROM bought);

SELECT 'unrock_count ' || unrock || ' is outside 0..' || (SELECT count(*) FROM places)
  FROM counts WHERE unrock < 0 OR unrock > (SELECT count(*) FROM places);
WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < (SELECT unrock FROM counts))
  SELECT 'place key ' || n || 'unrock_place is missing' FROM seq
  WHERE n <= (SELECT unrock FROM counts) AND n NOT IN (SELECT n FROM bought);
SELECT 'place ' || idx || ' was bought ' || count(*) || ' times' FROM bought GROUP BY idx HAVING count(*) > 1;
SELECT 'bought place ' || b.idx || ' is ' || coalesce('"' || p.name || '"', 'not on the map') || ', not an R or N place'
  FROM bought b LEFT JOIN places p ON p.i = b.idx WHERE p.name IS NULL OR p.name NOT IN ('R', 'N');
