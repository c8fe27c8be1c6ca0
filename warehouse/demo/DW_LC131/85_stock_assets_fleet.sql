-- Stock, assets and fleet of Vale Verde: two warehouses of two managing
-- units (the filter lists' warehouses 1 and 3), 40 materials moved over 2014 and 2015 with every operation, donation
-- invoices, location shares and the stored opening balances of 2014; the
-- assets of an entity of the state "ES"; vehicles with their expenses. The
-- asset and vehicle procedures honour every filter of the lists.
-- The months each warehouse's load covers.
ALTER TABLE CM_DIM_ALMOXARIFADO ADD COLUMN flg_MesInicioCarga int;
ALTER TABLE CM_DIM_ALMOXARIFADO ADD COLUMN flg_MesFimCarga int;
UPDATE CM_DIM_ALMOXARIFADO SET flg_MesInicioCarga = 1, flg_MesFimCarga = 12;
CREATE TABLE CM_DIM_UNIDADEMEDIDA(cd_UnidadeMedida int, ds_UnidadeMedida varchar(30));
INSERT INTO CM_DIM_UNIDADEMEDIDA VALUES (1, 'UN'), (2, 'CX'), (3, 'PCT'), (4, 'L');
CREATE TABLE CM_DIM_CLASSIFICACAO(cd_ClasseReduzido int, ds_Classificacao varchar(100));
INSERT INTO CM_DIM_CLASSIFICACAO VALUES (1, 'MATERIAL DE EXPEDIENTE'), (2, 'MATERIAL DE LIMPEZA'),
  (3, 'MATERIAL HOSPITALAR'), (4, 'GÊNEROS ALIMENTÍCIOS');
CREATE TABLE CM_DIM_LOCAL_FISICO(cd_LocalFisicoReduzido int, ds_LocalFisico varchar(100));
INSERT INTO CM_DIM_LOCAL_FISICO VALUES (1, 'PRATELEIRA A'), (2, 'PRATELEIRA B'), (3, 'DEPÓSITO DOS FUNDOS');
CREATE TABLE CM_DIM_PRODUTO(cd_Material int, da_Material varchar(200), cd_UnidadeMedida int, cd_ClasseReduzido int,
  cd_LocalFisico int);
CREATE TEMP TABLE demo_material_nome(k int, nome text);
INSERT INTO demo_material_nome VALUES (0, 'PAPEL A4 RESMA'), (1, 'CANETA ESFEROGRÁFICA AZUL'), (2, 'LÁPIS PRETO'),
  (3, 'BORRACHA BRANCA'), (4, 'GRAMPEADOR'), (5, 'CLIPE METÁLICO'), (6, 'PASTA SUSPENSA'), (7, 'ENVELOPE PARDO'),
  (8, 'DETERGENTE NEUTRO'), (9, 'ÁGUA SANITÁRIA'), (10, 'SABÃO EM PÓ'), (11, 'DESINFETANTE'), (12, 'LUVA DE PROCEDIMENTO'),
  (13, 'SERINGA DESCARTÁVEL'), (14, 'GAZE ESTÉRIL'), (15, 'ALGODÃO HIDRÓFILO'), (16, 'ARROZ TIPO 1'), (17, 'FEIJÃO CARIOCA'),
  (18, 'ÓLEO DE SOJA'), (19, 'CAFÉ TORRADO');
WITH RECURSIVE m(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM m WHERE n < 40)
INSERT INTO CM_DIM_PRODUTO
SELECT n, nome || CASE WHEN n > 20 THEN ' - EMBALAGEM GRANDE' ELSE '' END, 1 + n % 4, 1 + ((n - 1) % 20) / 5,
       CASE WHEN n % 9 = 0 THEN NULL ELSE 1 + n % 3 END
FROM m JOIN demo_material_nome ON k = (n - 1) % 20;
CREATE TABLE CM_DIM_MOVIMENTO(id_movimento int, nr_Lancamento int, cd_Material int, cd_Almoxarifado int,
  dt_Movimento datetime, cd_Operacao int, cd_Fornecedor int, Nr_Nota int, nr_Serie varchar(5), qt_deEntrada float,
  qt_deFornecida float, qt_deSaida float, vl_CustoItem money, vl_CustoMedio money, vl_CustoMedioContabilizado money,
  sld_Quantidade float, sld_Valor money);
-- The operations in turn: entries 0, 3, 6, 7, 8, 10; exits 1, 2, 4, 5, 9, 15;
-- 11 and 14 move nothing.
CREATE TEMP TABLE demo_operacao(slot int, op int);
INSERT INTO demo_operacao VALUES (0, 7), (1, 1), (2, 2), (3, 3), (4, 4), (5, 5), (6, 6), (7, 8), (8, 9), (9, 10),
  (10, 0), (11, 14), (12, 15), (13, 11), (14, 7), (15, 1);
WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 960),
 b AS (SELECT n, (n - 1) % 40 + 1 AS mat, (n - 1) / 40 AS k FROM s)
INSERT INTO CM_DIM_MOVIMENTO
SELECT n, 1000 + n, mat, CASE WHEN mat % 5 = 0 THEN 1 + 2 * (k % 2) ELSE 1 + 2 * (mat % 2) END,
       printf('%04d-%02d-%02d', 2014 + k / 12, k % 12 + 1, 1 + (n * 7) % 27), op, 1 + n % 3,
       CASE WHEN op IN (7, 10) THEN n END, '1',
       CASE WHEN op IN (0, 3, 6, 7, 8, 10) THEN 5 + n % 10 ELSE 0 END,
       CASE WHEN op = 1 THEN 2 + n % 4 ELSE 0 END,
       CASE WHEN op IN (1, 2, 4, 5, 9, 15) THEN 1 + n % 4 ELSE 0 END,
       2.5 + mat * 0.75, CASE WHEN n % 11 = 0 THEN 0 ELSE round((2.5 + mat * 0.75) * 1.02, 4) END,
       2.5 + mat * 0.75, 40 + n % 50, round((40 + n % 50) * (2.5 + mat * 0.75), 2)
FROM b JOIN demo_operacao ON slot = n % 16;
CREATE TABLE CM_DIM_MOVIMENTOLOCALFISICO(nr_Lancamento int, dt_Movimento datetime, cd_Almoxarifado int, cd_Material int,
  cd_LocalFisicoReduzido int, qt_deEntrada float, qt_desaida float, sld_Quantidade float);
INSERT INTO CM_DIM_MOVIMENTOLOCALFISICO
SELECT nr_Lancamento, dt_Movimento, cd_Almoxarifado, cd_Material, 1 + cd_Material % 3, qt_deEntrada, qt_deSaida,
       sld_Quantidade
FROM CM_DIM_MOVIMENTO WHERE id_movimento % 6 <> 0;
CREATE TABLE CM_DIM_NOTAFISCAL(cd_Almoxarifado int, cd_Fornecedor int, nr_Nota int, nr_Serie varchar(5), in_doacao int);
INSERT INTO CM_DIM_NOTAFISCAL
SELECT cd_Almoxarifado, cd_Fornecedor, Nr_Nota, nr_Serie, CASE WHEN cd_Operacao = 10 THEN -1 ELSE 0 END
FROM CM_DIM_MOVIMENTO WHERE Nr_Nota IS NOT NULL;
CREATE TABLE CM_DIM_CMR00002(cd_Material int, cd_Almoxarifado int, MesAnoMovimento varchar(7),
  Quantidade_Anterior float, Valor_Anterior money);
INSERT INTO CM_DIM_CMR00002
SELECT cd_Material, a.cd_Almoxarifado, '2014', 50, 50 * (2.5 + cd_Material * 0.75)
FROM CM_DIM_PRODUTO, CM_DIM_ALMOXARIFADO a WHERE cd_Material % 7 <> 0 AND a.cd_Almoxarifado IN (1, 3);
CREATE TABLE CM_DIM_PARAMETROSGERAIS(dsChave varchar(50), dsValor varchar(50));
INSERT INTO CM_DIM_PARAMETROSGERAIS VALUES ('inRequisicaoPendente', '1');

-- Fixed assets.
CREATE TABLE PP_Dim_Parametros(id_Parametros int, sg_UF char(2));
INSERT INTO PP_Dim_Parametros VALUES (1, 'ES');
CREATE TABLE PP_Dim_Item(cd_Item int, cd_UnidadeGestora int, ds_UnidadeGestora varchar(100), ds_Item varchar(200),
  nr_Placa varchar(20), cd_Situacao int, ds_Situacao varchar(50), cd_Classificacao varchar(10),
  ds_Classificacao varchar(100), ds_Localizacao varchar(100), st_Item varchar(10), DescSituacaoTabela varchar(50),
  cd_TipoIngresso varchar(10), Ds_TpIngresso varchar(50), dt_Aquisicao datetime, dt_Baixa datetime,
  ds_MotivoBaixa varchar(100), ds_NomeLocatario varchar(100), vl_Aquisicao money, vl_Atual money,
  dt_UltMovto datetime, Nr_NotaFiscal varchar(20), Nr_Serie varchar(20), Nm_ProcLict varchar(50),
  Numero_Area_Construida varchar(20), nmLogradouro varchar(100), numero_imovel varchar(10),
  ds_complemento varchar(50), nmbairro varchar(50), nmMunicipio varchar(50), codigo_cep varchar(10));
CREATE TEMP TABLE demo_bem(k int, nome text, sit int, tipo text);
INSERT INTO demo_bem VALUES (0, 'MESA DE ESCRITÓRIO', 1, 'MÓVEIS E UTENSÍLIOS'), (1, 'CADEIRA GIRATÓRIA', 1, 'MÓVEIS E UTENSÍLIOS'),
  (2, 'COMPUTADOR DESKTOP', 2, 'EQUIPAMENTOS DE INFORMÁTICA'), (3, 'IMPRESSORA LASER', 2, 'EQUIPAMENTOS DE INFORMÁTICA'),
  (4, 'AR CONDICIONADO', 3, 'MÁQUINAS E EQUIPAMENTOS'), (5, 'TERRENO URBANO', 4, 'BENS IMÓVEIS');
WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 60)
INSERT INTO PP_Dim_Item
SELECT 5000 + n, 1 + n % 2, CASE WHEN n % 2 = 0 THEN 'SECRETARIA MUNICIPAL DE SAÚDE' ELSE 'SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO' END,
       nome || ' Nº ' || n, printf('PAT-%05d', n), sit, tipo, printf('%d', sit), tipo,
       CASE WHEN n % 3 = 0 THEN 'SEDE' ELSE 'ANEXO' END, CASE WHEN n % 10 = 0 THEN 'B' ELSE 'A' END,
       CASE WHEN n % 10 = 0 THEN 'BAIXADO' ELSE 'ATIVO' END, printf('%d', 1 + n % 2),
       CASE WHEN n % 2 = 0 THEN 'DOAÇÃO' ELSE 'COMPRA' END,
       printf('%04d-%02d-%02d', 2010 + n % 6, 1 + n % 12, 1 + n % 28),
       CASE WHEN n % 10 = 0 THEN printf('%04d-06-30', 2015) END, CASE WHEN n % 10 = 0 THEN 'INSERVÍVEL' END,
       NULL, 800 + n * 37.5, 600 + n * 21.25, printf('%04d-12-31', 2014), printf('%d', 7000 + n), printf('SN%06d', n * 13),
       printf('%03d/2013', n % 40),
       CASE WHEN sit = 4 THEN '350,00' END, CASE WHEN sit = 4 THEN 'RUA DAS PALMEIRAS' END,
       CASE WHEN sit = 4 THEN CASE WHEN n % 4 = 0 THEN '0' ELSE '120' END END,
       CASE WHEN sit = 4 THEN 'LOTE 3' END, CASE WHEN sit = 4 THEN 'CENTRO' END,
       CASE WHEN sit = 4 THEN 'VALE VERDE' END, CASE WHEN sit = 4 THEN '29100000' END
FROM s JOIN demo_bem ON k = n % 6;
INSERT INTO lumetra_procedures(name, params, body) VALUES ('up_PP_Itens_Patrimonio',
  '@UnidGestora, @dsItem, @DtAquisicaoIni, @DtArquisicaoFin, @CdClassicacao, @DsLocal, @CdSit, @StItem, @CdTipoIngressoOuBaixa, @NmDbDestino',
  'SELECT cd_Item, ds_UnidadeGestora, ds_Item, nr_Placa, ds_Situacao, vl_Aquisicao, vl_Atual FROM PP_Dim_Item '
  || 'WHERE (@UnidGestora = 0 OR cd_UnidadeGestora = @UnidGestora) '
  || 'AND (@dsItem = ''-1'' OR ds_Item LIKE ''%'' || @dsItem || ''%'') '
  || 'AND (@DtAquisicaoIni = '''' OR strftime(''%Y%m%d'', dt_Aquisicao) >= @DtAquisicaoIni) '
  || 'AND (@DtArquisicaoFin = '''' OR strftime(''%Y%m%d'', dt_Aquisicao) <= @DtArquisicaoFin) '
  || 'AND (@CdClassicacao = ''-1'' OR cd_Classificacao = @CdClassicacao) '
  || 'AND (@DsLocal = ''-1'' OR ds_Localizacao LIKE ''%'' || @DsLocal || ''%'') '
  || 'AND (@CdSit = -1 OR cd_Situacao = @CdSit) AND (@StItem = ''-1'' OR st_Item = @StItem) '
  || 'AND (@CdTipoIngressoOuBaixa = ''-1'' OR cd_TipoIngresso = @CdTipoIngressoOuBaixa) ORDER BY ds_Item'),
 ('up_PP_Item_Patrimonio', '@cd_item', 'SELECT * FROM PP_Dim_Item WHERE cd_Item = @cd_item');

-- The fleet.
CREATE TABLE AF_Dim_Veiculo(id_Veiculo int, cd_UnidadeGestora int, ds_UnidadeGestora varchar(100), cd_TipoVeiculo int,
  ds_TipoVeiculo varchar(50), ds_Reduzida varchar(200), dt_Aquisicao datetime, ds_Localizacao varchar(100),
  nr_PlacaVeiculo varchar(10), dt_AnoFabricacao int, cd_SitOperacional int, ds_SitOperacional varchar(50),
  nr_Placa varchar(20), ds_Marca varchar(50), ds_Modelo varchar(50), nr_Renavam varchar(20), nr_Chassi varchar(30),
  dt_AnoModelo int, nr_Passageiros int, ds_Material varchar(50), ds_UnidadeMedida varchar(20),
  ds_EstadoConservacao varchar(30), vl_Atual money, nr_MarcadorAtual int, nm_Fornecedor varchar(100),
  ds_CorPredominante varchar(20));
CREATE TEMP TABLE demo_veiculo(k int, tipo text, marca text, modelo text, passageiros int);
INSERT INTO demo_veiculo VALUES (0, 'AUTOMÓVEL', 'MONTADORA SUL', 'SEDÃ 1.6', 5), (1, 'CAMINHONETE', 'MONTADORA NORTE', 'CABINE DUPLA', 5),
  (2, 'MICRO-ÔNIBUS', 'CARROCERIAS LESTE', 'ESCOLAR 24', 24), (3, 'AMBULÂNCIA', 'MONTADORA SUL', 'FURGÃO UTI', 3);
WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 24)
INSERT INTO AF_Dim_Veiculo
SELECT n, 1 + n % 2, CASE WHEN n % 2 = 0 THEN 'SECRETARIA MUNICIPAL DE SAÚDE' ELSE 'SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO' END,
       k + 1, tipo, tipo || ' ' || modelo || ' DA FROTA MUNICIPAL, USO EXCLUSIVO EM SERVIÇO, UNIDADE DE NÚMERO ' || n,
       printf('%04d-%02d-15', 2008 + n % 8, 1 + n % 12), CASE WHEN n % 3 = 0 THEN 'GARAGEM CENTRAL' ELSE 'PÁTIO DA SAÚDE' END,
       printf('VVD%04d', 1000 + n), 2007 + n % 8, 1 + n % 3,
       CASE n % 3 WHEN 0 THEN 'EM OPERAÇÃO' WHEN 1 THEN 'EM MANUTENÇÃO' ELSE 'RESERVA' END,
       printf('PAT-V%04d', n), marca, modelo, printf('%011d', 90000000 + n * 7), printf('9BW%014d', n * 101),
       2008 + n % 8, passageiros, CASE WHEN k = 2 THEN 'ÓLEO DIESEL' ELSE 'GASOLINA' END, 'KM',
       CASE WHEN n % 4 = 0 THEN 'REGULAR' ELSE 'BOM' END, 25000 + n * 1234.5, 10000 + n * 731,
       'AUTOMÓVEIS VALE VERDE LTDA', CASE WHEN n % 2 = 0 THEN 'BRANCA' ELSE 'PRATA' END
FROM s JOIN demo_veiculo ON k = n % 4;
CREATE TABLE AF_Fato_DespesasFrota(id_veiculo int, dt_Evento datetime, ds_Evento varchar(200), qt_Lancamento float,
  vl_Lancamento money, tp_Despesa int);
-- Vehicle 1 has 45 entries; the others a few, vehicle 24 none.
WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 45)
INSERT INTO AF_Fato_DespesasFrota
SELECT 1, printf('2015-%02d-%02d', 1 + (n - 1) / 4, 1 + ((n - 1) % 4) * 7),
       CASE n % 3 WHEN 1 THEN 'ABASTECIMENTO - POSTO CENTRAL' WHEN 2 THEN 'LICENCIAMENTO ANUAL' ELSE 'TROCA DE ÓLEO E FILTROS' END,
       CASE n % 3 WHEN 1 THEN 40 + n % 7 ELSE 1 END, CASE n % 3 WHEN 1 THEN 180 + n * 2.5 WHEN 2 THEN 95.4 ELSE 320 END,
       CASE n % 3 WHEN 1 THEN 1 WHEN 2 THEN 2 ELSE 3 END
FROM s;
WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 69)
INSERT INTO AF_Fato_DespesasFrota
SELECT 2 + n / 3, printf('2015-%02d-10', 1 + n % 12), 'ABASTECIMENTO - POSTO CENTRAL', 35, 150 + n, 1 FROM s;
INSERT INTO lumetra_procedures(name, params, body) VALUES ('up_AF_Nivel1',
  '@UnidadeGestora, @TipoVeiculo, @Descricao, @DataAquisicaoIni, @DataAquisicaoFim, @Localizacao, @Placa, @AnoFabricacao, @Situacao',
  'SELECT id_Veiculo, ds_UnidadeGestora, ds_TipoVeiculo, ds_Reduzida, dt_Aquisicao, ds_Localizacao, nr_PlacaVeiculo, '
  || 'dt_AnoFabricacao, ds_SitOperacional FROM AF_Dim_Veiculo '
  || 'WHERE (@UnidadeGestora = 0 OR cd_UnidadeGestora = @UnidadeGestora) '
  || 'AND (@TipoVeiculo = -1 OR cd_TipoVeiculo = @TipoVeiculo) '
  || 'AND (@Descricao = '''' OR ds_Reduzida LIKE ''%'' || @Descricao || ''%'') '
  || 'AND (@DataAquisicaoIni = '''' OR strftime(''%Y%m%d'', dt_Aquisicao) >= @DataAquisicaoIni) '
  || 'AND (@DataAquisicaoFim = '''' OR strftime(''%Y%m%d'', dt_Aquisicao) <= @DataAquisicaoFim) '
  || 'AND (@Localizacao = '''' OR ds_Localizacao LIKE ''%'' || @Localizacao || ''%'') '
  || 'AND (@Placa = '''' OR nr_PlacaVeiculo LIKE ''%'' || @Placa || ''%'') '
  || 'AND (@AnoFabricacao = -1 OR dt_AnoFabricacao = @AnoFabricacao) '
  || 'AND (@Situacao = -1 OR cd_SitOperacional = @Situacao) ORDER BY id_Veiculo'),
 ('up_AF_Item_FROTAS', '@id_veiculo', 'SELECT * FROM AF_Dim_Veiculo WHERE id_Veiculo = @id_veiculo');
