-- Open data: the GeraXML_ views and procedures whose rows are ready-made XML
-- fragments, over the demo's own facts. Uuid (the range column) is the ISO
-- date of the movement; texts are escaped for XML in the view itself, as the
-- warehouse does. One fund name carries a character outside ISO-8859-1
-- (the en dash), which the extracts write as a character reference.

-- Budget planning and execution: one fragment per unit, action and month.
CREATE VIEW demo_planejamento AS
SELECT f.nr_Ano AS Exercicio, u.cd_UnidadeGestora AS CodigoUnidadeGestora,
       printf('%04d-%02d-01', f.nr_Ano, f.nr_Mes) AS Uuid,
       '<Execucao><Exercicio>' || f.nr_Ano || '</Exercicio><Mes>' || f.nr_Mes || '</Mes>'
       || '<UnidadeGestora>' || replace(replace(replace(u.ds_UnidadeGestora, '&', '&amp;'), '<', '&lt;'), '>', '&gt;')
       || '</UnidadeGestora><Programa>' || replace(replace(p.ds_Programa, '&', '&amp;'), '<', '&lt;')
       || '</Programa><Acao>' || replace(replace(a.ds_ProjetoAtividade, '&', '&amp;'), '<', '&lt;')
       || '</Acao><Fonte>Tesouro – Recursos Ordinários</Fonte>'
       || '<ValorDotacaoInicial>' || printf('%.2f', SUM(f.vl_DotacaoInicial) / 100.0) || '</ValorDotacaoInicial>'
       || '<ValorEmpenhado>' || printf('%.2f', SUM(f.vl_Empenhado) / 100.0) || '</ValorEmpenhado>'
       || '<ValorLiquidado>' || printf('%.2f', SUM(f.vl_Liquidado) / 100.0) || '</ValorLiquidado>'
       || '<ValorPago>' || printf('%.2f', SUM(f.vl_Pago) / 100.0) || '</ValorPago></Execucao>' AS DS_XML
FROM CP_Fato_ExecucaoDespesa f
JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = f.ID_UnidadeGestora
JOIN CP_Dim_Programa p ON p.id_Programa = f.id_Programa
JOIN CP_Dim_ProjetoAtividade a ON a.id_ProjetoAtividade = f.id_ProjetoAtividade
GROUP BY f.nr_Ano, f.nr_Mes, u.cd_UnidadeGestora, f.id_ProjetoAtividade;

CREATE VIEW GeraXML_Planejamento_Execucao AS
SELECT DS_XML, Uuid, CodigoUnidadeGestora, Exercicio FROM demo_planejamento WHERE Exercicio >= 2013;
CREATE VIEW GeraXML_Planejamento_Execucao_Atual AS
SELECT DS_XML, Uuid, CodigoUnidadeGestora, Exercicio FROM demo_planejamento WHERE Exercicio <= 2012;

-- Commitments: one fragment per commitment and creditor, with the two-digit
-- nature group (category and group of the nature code) the extracts filter on.
CREATE VIEW demo_empenho_xml AS
SELECT e.dt_AnoEmissao AS Exercicio, u.cd_UnidadeGestora AS CodigoUnidadeGestora, e.dt_EmissaoEmpenho AS Uuid,
       fo.nm_Fornecedor AS Credor, fo.nr_CGCCPF AS CPFCNPJ,
       COALESCE(c.cd_CategoriaNivel1 * 10 + c.cd_CategoriaNivel2,
                CAST(substr(n.cd_NaturezaDespesa, 1, 1) || substr(n.cd_NaturezaDespesa, 3, 1) AS int)) AS CD_NATUREZADespesa,
       (f.vl_Empenhado - f.vl_Anulado - f.vl_Pago) AS saldo,
       '<Empenho><Numero>' || e.nr_Empenho || '/' || e.dt_AnoEmissao || '</Numero><DataEmissao>' || e.dt_EmissaoEmpenho
       || '</DataEmissao><UnidadeGestora>' || replace(u.ds_UnidadeGestora, '&', '&amp;')
       || '</UnidadeGestora><Credor>' || replace(replace(fo.nm_Fornecedor, '&', '&amp;'), '<', '&lt;')
       || '</Credor><CPFCNPJ>' || fo.nr_CGCCPF || '</CPFCNPJ><Natureza>'
       || COALESCE(n.cd_NaturezaDespesa, c.cd_CategoriaNivel1 || '.' || c.cd_CategoriaNivel2 || '.' || c.cd_CategoriaNivel3)
       || '</Natureza><ValorEmpenhado>' || printf('%.2f', f.vl_Empenhado / 100.0) || '</ValorEmpenhado><ValorLiquidado>'
       || printf('%.2f', f.vl_Liquidado / 100.0) || '</ValorLiquidado><ValorPago>' || printf('%.2f', f.vl_Pago / 100.0)
       || '</ValorPago></Empenho>' AS DS_XML
FROM CP_Dim_Empenho e
JOIN cp_Fato_EmpenhoDespesa f ON f.id_Empenho = e.id_Empenho
JOIN CP_Dim_Fornecedor fo ON fo.id_Fornecedor = f.id_Fornecedor
JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora
LEFT JOIN CP_Dim_CategoriaEconomica c ON c.id_CategoriaEconomica = e.id_CategoriaEconomica
LEFT JOIN CP_Dim_NaturezaDespesa n ON n.id_NaturezaDespesa = e.id_NaturezaDespesa;

CREATE VIEW GeraXML_Despesas_Empenhos AS
SELECT DS_XML, Uuid, CodigoUnidadeGestora, Exercicio, Credor, CPFCNPJ, CD_NATUREZADespesa
FROM demo_empenho_xml WHERE Exercicio >= 2013;
CREATE VIEW GeraXML_Despesas_Empenhos_Atual AS
SELECT DS_XML, Uuid, CodigoUnidadeGestora, Exercicio, Credor, CPFCNPJ, CD_NATUREZADespesa
FROM demo_empenho_xml WHERE Exercicio <= 2012;
-- Remains to pay: what was committed and not yet paid.
CREATE VIEW GeraXML_Despesas_Restos_A_Pagar AS
SELECT DS_XML, Uuid, CodigoUnidadeGestora, Exercicio, Credor, CPFCNPJ, CD_NATUREZADespesa
FROM demo_empenho_xml WHERE saldo > 0;
-- Extra-budgetary documents: the service tax withheld on each payment.
CREATE VIEW GeraXML_Despesas_Extra_Orcamentario AS
SELECT '<Documento><Tipo>Retenção de ISS</Tipo><Empenho>' || e.nr_Empenho || '/' || e.dt_AnoEmissao
       || '</Empenho><Valor>' || printf('%.2f', f.vl_Pago * 0.02 / 100.0) || '</Valor></Documento>' AS DS_XML,
       e.dt_EmissaoEmpenho AS Uuid, u.cd_UnidadeGestora AS CodigoUnidadeGestora, e.dt_AnoEmissao AS Exercicio
FROM CP_Dim_Empenho e
JOIN cp_Fato_EmpenhoDespesa f ON f.id_Empenho = e.id_Empenho
JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = e.id_UnidadeGestora
WHERE f.vl_Pago > 0;

-- The portal's organisation structure and questions, as their procedures
-- return them: one document in several rows.
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_ESTRUTURA_ORGANIZACIONAL', '@PossuiESIC',
   'WITH linhas(n, x) AS (VALUES (1, ''<EstruturaOrganizacional>''),'
   || ' (2, ''<Orgao><Nome>Gabinete do Prefeito</Nome><Responsavel>José da Conceição</Responsavel></Orgao>''),'
   || ' (3, ''<Orgao><Nome>Secretaria de Educação</Nome><Responsavel>Maria Antônia</Responsavel></Orgao>''),'
   || ' (4, CASE WHEN @PossuiESIC = 1 THEN ''<SIC><Endereco>Praça da Matriz, 1 – Centro</Endereco></SIC>'' ELSE '''' END),'
   || ' (5, ''</EstruturaOrganizacional>'')) SELECT x FROM linhas ORDER BY n'),
  ('up_PERGUNTAS_FREQUENTES', '',
   'WITH linhas(n, x) AS (VALUES (1, ''<PerguntasFrequentes>''),'
   || ' (2, ''<Pergunta><Texto>O que é o Portal da Transparência?</Texto><Resposta>É onde a entidade publica'
   || ' suas receitas, despesas e licitações.</Resposta></Pergunta>''),'
   || ' (3, ''<Pergunta><Texto>Como faço um pedido de informação?</Texto><Resposta>Pelo Serviço de Informação'
   || ' ao Cidadão.</Resposta></Pergunta>''),'
   || ' (4, ''</PerguntasFrequentes>'')) SELECT x FROM linhas ORDER BY n');

-- Tax assessments and collections of a period, one fragment per month and
-- tax (cents in the facts; collections are load 1, deductions load 3).
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_AR_Lancamentos', '@dtInicial, @dtFinal',
   'SELECT ''<Exercicio>'' || f.nr_Ano || ''</Exercicio><Mes>'' || f.nr_Mes || ''</Mes><Tributo>''
      || replace(t.ds_Tributo, ''&'', ''&amp;'') || ''</Tributo><ValorLancadoExercicio>''
      || printf(''%.2f'', SUM(IFNULL(f.vl_Exercicio, 0)) / 100.0) || ''</ValorLancadoExercicio><ValorLancadoDividaAtiva>''
      || printf(''%.2f'', SUM(IFNULL(f.vl_DividaAtiva, 0)) / 100.0) || ''</ValorLancadoDividaAtiva><ValorLancadoCobracaJudicial>''
      || printf(''%.2f'', SUM(IFNULL(f.vl_Ajuizado, 0)) / 100.0) || ''</ValorLancadoCobracaJudicial>''
    FROM AR_Fato_Receita f JOIN AR_Dim_Tributo t ON t.id_Tributo = f.id_Tributo
    WHERE f.id_TipoCarga = 2 AND printf(''%04d-%02d-01'', f.nr_Ano, f.nr_Mes) BETWEEN @dtInicial AND @dtFinal
    GROUP BY f.nr_Ano, f.nr_Mes, f.id_Tributo ORDER BY f.nr_Ano, f.nr_Mes, f.id_Tributo'),
  ('up_AR_Lancamento_Arrecadacao', '@dtInicial, @dtFinal',
   'SELECT ''<Mes>'' || f.nr_Mes || ''</Mes><Tributo>'' || replace(t.ds_Tributo, ''&'', ''&amp;'')
      || ''</Tributo><ValorArrecadado>''
      || printf(''%.2f'', SUM(CASE WHEN f.id_TipoCarga = 1 THEN IFNULL(f.vl_Exercicio, 0) + IFNULL(f.vl_DividaAtiva, 0) ELSE 0 END) / 100.0)
      || ''</ValorArrecadado><ValorDeducoes>''
      || printf(''%.2f'', SUM(CASE WHEN f.id_TipoCarga = 3 THEN IFNULL(f.vl_Exercicio, 0) ELSE 0 END) / 100.0)
      || ''</ValorDeducoes><ValorDeducoesCobracaJudicial>''
      || printf(''%.2f'', SUM(CASE WHEN f.id_TipoCarga = 3 THEN IFNULL(f.vl_Ajuizado, 0) ELSE 0 END) / 100.0)
      || ''</ValorDeducoesCobracaJudicial>''
    FROM AR_Fato_Receita f JOIN AR_Dim_Tributo t ON t.id_Tributo = f.id_Tributo
    WHERE f.id_TipoCarga IN (1, 3) AND printf(''%04d-%02d-01'', f.nr_Ano, f.nr_Mes) BETWEEN @dtInicial AND @dtFinal
    GROUP BY f.nr_Ano, f.nr_Mes, f.id_Tributo ORDER BY f.nr_Ano, f.nr_Mes, f.id_Tributo');

-- Daily revenue collection of a period: one fragment per day and nature;
-- unit 0 is every unit.
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('up_CP_ReceitaArrecadacao', '@UnidadeGestora, @dtInicial, @dtFinal',
   'SELECT ''<Exercicio>'' || strftime(''%Y'', r.dt_Arrecadacao) || ''</Exercicio><Data>'' || r.dt_Arrecadacao
      || ''</Data><UnidadeGestora>'' || u.cd_UnidadeGestora || ''</UnidadeGestora><Natureza>''
      || replace(replace(n.ds_NaturezaReceita, ''&'', ''&amp;''), ''<'', ''&lt;'') || ''</Natureza><ValorArrecadadoBruto>''
      || printf(''%.2f'', r.vl_Bruto / 100.0) || ''</ValorArrecadadoBruto><ValorDeducoes>''
      || printf(''%.2f'', r.vl_Deducao / 100.0) || ''</ValorDeducoes><ValorArrecadadoLiquido>''
      || printf(''%.2f'', (r.vl_Bruto - r.vl_Deducao) / 100.0) || ''</ValorArrecadadoLiquido>''
    FROM CP_Fato_ReceitaDiaria r
    JOIN CP_Dim_UnidadeGestora u ON u.id_UnidadeGestora = r.ID_UnidadeGestora
    JOIN CP_Dim_NaturezaReceita n ON n.id_NaturezaReceita = r.id_NaturezaReceita
    WHERE date(r.dt_Arrecadacao) BETWEEN @dtInicial AND @dtFinal AND (@UnidadeGestora IN (0, -1) OR u.cd_UnidadeGestora = @UnidadeGestora)
    ORDER BY r.dt_Arrecadacao, n.id_NaturezaReceita');

-- Fixed assets and vehicles by acquisition date; the stock of a year and
-- period (dates as yyyymmdd numbers; unit 0 every unit) by material.
CREATE VIEW GeraXML_Administracao_Patrimonio AS
SELECT '<Patrimonio><Codigo>' || cd_Item || '</Codigo><Descricao>'
       || replace(replace(ds_Item, '&', '&amp;'), '<', '&lt;') || '</Descricao><Aquisicao>' || date(dt_Aquisicao)
       || '</Aquisicao><Valor>' || printf('%.2f', vl_Aquisicao) || '</Valor></Patrimonio>' AS DS_XML,
       dt_Aquisicao, cd_UnidadeGestora AS cdUnidadeGestora
FROM PP_Dim_Item;
CREATE VIEW GeraXML_Administracao_Frotas AS
SELECT '<Veiculo><Codigo>' || id_Veiculo || '</Codigo><Descricao>'
       || replace(replace(ds_Reduzida, '&', '&amp;'), '<', '&lt;') || '</Descricao><Placa>' || IFNULL(nr_PlacaVeiculo, '')
       || '</Placa><Aquisicao>' || date(dt_Aquisicao) || '</Aquisicao></Veiculo>' AS DS_XML,
       dt_Aquisicao AS DataAquisicao, cd_UnidadeGestora AS CodigoUnidadeGestora
FROM AF_Dim_Veiculo;
INSERT INTO lumetra_procedures(name, params, body) VALUES
  ('GeraXML_Administracao_Estoque', '@Exercicio, @DataInicial, @DataFinal, @UnidadeGestora',
   'WITH m AS (SELECT p.da_Material AS nome, SUM(IFNULL(mv.qt_deEntrada, 0)) AS entrada, SUM(IFNULL(mv.qt_deSaida, 0)) AS saida
      FROM CM_DIM_MOVIMENTO mv JOIN CM_DIM_PRODUTO p ON p.cd_Material = mv.cd_Material
      JOIN CM_DIM_ALMOXARIFADO a ON a.cd_Almoxarifado = mv.cd_Almoxarifado
      WHERE CAST(strftime(''%Y%m%d'', mv.dt_Movimento) AS int) BETWEEN @DataInicial AND @DataFinal
        AND (@UnidadeGestora IN (0, -1) OR a.cd_UnidadeGestora = @UnidadeGestora)
      GROUP BY p.cd_Material ORDER BY p.da_Material)
    SELECT x FROM (SELECT 0 AS k, ''<Estoques>'' AS x
      UNION ALL SELECT 1, ''<Estoque><Material>'' || replace(replace(nome, ''&'', ''&amp;''), ''<'', ''&lt;'') || ''</Material><Entradas>''
        || entrada || ''</Entradas><Saidas>'' || saida || ''</Saidas></Estoque>'' FROM m
      UNION ALL SELECT 2, ''</Estoques>'') WHERE EXISTS (SELECT 1 FROM m) ORDER BY k');
