/* Brings a campus database made from an earlier schema.sql up to the present one. Every step
   checks first, so running it again changes nothing. */

SET TERM ^ ;

/* A cycle is in one period at most: the cycle index became unique */
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_PERIODOSCONTEO_DET_CICLO'
                 AND COALESCE(RDB$UNIQUE_FLAG, 0) = 0)) THEN
    EXECUTE STATEMENT 'DROP INDEX IX_PERIODOSCONTEO_DET_CICLO';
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
