/* Brings a campus database made from an earlier schema.sql up to the present one. Every step
   checks first, so running it again changes nothing; a step that cannot be made stops the
   script with an error and leaves the database as it was. */

SET TERM ^ ;

/* A cycle is in one period at most: the cycle index became unique. Not while some cycle is
   in two periods (the conversion error names the reason: PSQL has no ad hoc exception) */
EXECUTE BLOCK AS
  DECLARE n INTEGER;
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_PERIODOSCONTEO_DET_CICLO'
                 AND COALESCE(RDB$UNIQUE_FLAG, 0) = 0)) THEN
  BEGIN
    IF (EXISTS (SELECT 1 FROM PERIODOSCONTEO_DET GROUP BY CICLO * 1000 + SUBCICLO HAVING COUNT(*) > 1)) THEN
      n = CAST('un ciclo escolar esta en dos periodos' AS INTEGER);
    EXECUTE STATEMENT 'DROP INDEX IX_PERIODOSCONTEO_DET_CICLO';
  END
END^
COMMIT^
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_PERIODOSCONTEO_DET_CICLO')) THEN
    EXECUTE STATEMENT 'CREATE UNIQUE INDEX IX_PERIODOSCONTEO_DET_CICLO ON PERIODOSCONTEO_DET '
                      || 'COMPUTED BY (CICLO * 1000 + SUBCICLO)';
END^
COMMIT^

SET TERM ; ^
